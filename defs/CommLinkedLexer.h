#pragma once
// ICommLinkedLexer: the catalogue of the devices of other makers a PLC
// program can talk to over a communication link (root MDI; FACTORY elements
// for makers, PRODUCT under them, PROTOCOL under those, each with a type
// attribute and a caption child; every other child of a PROTOCOL is an item,
// named by its element name, whose text is its value). A device library hands
// the catalogue out through its ReadMDIInfo export; ILexerCreater::
// CreateCommLinkedLexer reads it. The holder ends the reader with
// ReleaseLexer. Int results are 1 for done and 0 for failed; list results are
// appended, never emptied first, and may hold part of their results after a
// failure; lookups that find nothing leave their outputs as they were. Type
// numbers asked for are taken as 16-bit signed numbers. Captions, and item
// names and texts where said, are compared without regard to case. Texts are
// UTF-8.

#include <string>
#include <vector>

class ICommLinkedLexer {
public:
    ICommLinkedLexer() = default;
    ICommLinkedLexer(const ICommLinkedLexer&) = default;
    ICommLinkedLexer& operator=(const ICommLinkedLexer&) = default;

    // Captions of all makers, of a maker's products, of a product's protocols.
    virtual int GetFactoryList(std::vector<std::string>& captions) = 0;
    virtual int GetProductList(int factory, std::vector<std::string>& captions) = 0;
    virtual int GetProtocolList(int factory, int product, std::vector<std::string>& captions) = 0;
    // Distinct item names, and distinct item texts, of all protocols.
    virtual int GetAllItemNames(std::vector<std::string>& names) = 0;
    virtual int GetAllItemTexts(std::vector<std::string>& texts) = 0;
    // The number of the first maker (product, protocol) of that caption.
    virtual int GetFactoryType(const std::string& caption, int& type) = 0;
    virtual int GetProductType(int factory, const std::string& caption, int& type) = 0;
    virtual int GetProtocolType(int factory, int product, const std::string& caption, int& type) = 0;
    // The caption of a maker (product, protocol) number.
    virtual int GetFactoryCaption(int factory, std::string& caption) = 0;
    virtual int GetProductCaption(int factory, int product, std::string& caption) = 0;
    virtual int GetProtocolCaption(int factory, int product, int protocol, std::string& caption) = 0;
    // The text of the protocol's item of that name, and the name of the item of that text.
    virtual int GetLinkedText(int factory, int product, int protocol, const std::string& name,
                              std::string& text) = 0;
    virtual int GetLinkedName(int factory, int product, int protocol, const std::string& text,
                              std::string& name) = 0;
    // Type attribute and caption of every node at an XPath (two parallel lists).
    virtual int GetTypeCaptionList(const char* path, std::vector<std::string>& types,
                                   std::vector<std::string>& captions) = 0;
    // The items of the nodes at an XPath whose type is type (type 0: every
    // node not of type 1; another type: the first such node only). Mode 1 or
    // 2 writes each item as its name with its text in brackets (full-width
    // brackets when the calling thread's language is Chinese).
    virtual int GetItemList(const char* path, int type, std::vector<std::string>& items, int mode) = 0;
    // Releases the document and deletes the reader.
    virtual void ReleaseLexer() = 0;

protected:
    virtual ~ICommLinkedLexer() = default;
};
