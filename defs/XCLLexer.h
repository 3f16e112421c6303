#pragma once
// CXCLLexer: the reader of a communication-linked device catalogue.

#include "CommLinkedLexer.h"
#include "LexerEx.h"

class CXCLLexer : public CLexerEx, public ICommLinkedLexer {
public:
    CXCLLexer() = default;

    int GetFactoryList(std::vector<std::string>& captions) override;
    int GetProductList(int factory, std::vector<std::string>& captions) override;
    int GetProtocolList(int factory, int product, std::vector<std::string>& captions) override;
    int GetAllItemNames(std::vector<std::string>& names) override;
    int GetAllItemTexts(std::vector<std::string>& texts) override;
    int GetFactoryType(const std::string& caption, int& type) override;
    int GetProductType(int factory, const std::string& caption, int& type) override;
    int GetProtocolType(int factory, int product, const std::string& caption, int& type) override;
    int GetFactoryCaption(int factory, std::string& caption) override;
    int GetProductCaption(int factory, int product, std::string& caption) override;
    int GetProtocolCaption(int factory, int product, int protocol, std::string& caption) override;
    int GetLinkedText(int factory, int product, int protocol, const std::string& name, std::string& text) override;
    int GetLinkedName(int factory, int product, int protocol, const std::string& text, std::string& name) override;
    int GetTypeCaptionList(const char* path, std::vector<std::string>& types,
                           std::vector<std::string>& captions) override;
    int GetItemList(const char* path, int type, std::vector<std::string>& items, int mode) override;
    void ReleaseLexer() override;

private:
    ~CXCLLexer() override = default;

    // How a search by number ended.
    enum class EnumFind { Found, Missing, Broken };

    bool SelectCallerPath(const char* path, std::vector<XmlNode>& nodes);
    static EnumFind FindAmong(const std::vector<XmlNode>& nodes, int number, XmlNode& found);
    std::vector<XmlNode> Factories();
    EnumFind FindFactory(int factory, XmlNode& found);
    EnumFind FindProduct(int factory, int product, XmlNode& found);
    EnumFind FindProtocol(int factory, int product, int protocol, XmlNode& found);
    // Every protocol of every product of every maker, in document order.
    std::vector<XmlNode> AllProtocols();
};
