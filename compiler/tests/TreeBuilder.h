#pragma once
// Network trees made by hand for the emitter and model tests, independent of
// how a ladder is read.

#include "compiler/NetworkTree.h"

#include <string>

// Hand-made trees, independent of how a ladder is read: "X0" contact,
// "/X0" closed contact, "(Y0)" coil, "{MOV D0 D1}" box, "?LD>= D0 K5"
// compare contact, "^" rising edge, "!" inversion, "#text" comment.
class CTreeBuilder {
public:
    TreeNodePtr L(const std::string& token)
    {
        int type = LD_CONTACT_NO;
        std::string text = token;
        auto strip = [&](size_t front, size_t back) { text = token.substr(front, token.size() - front - back); };
        if (token[0] == '/') type = LD_CONTACT_NC, strip(1, 0);
        else if (token[0] == '(') type = LD_COIL, strip(1, 1);
        else if (token[0] == '{') type = LD_BOX, strip(1, 1);
        else if (token[0] == '?') type = LD_COMPARE, strip(1, 0);
        else if (token == "^") type = LD_CONTACT_RISE, text = "";
        else if (token == "v") type = LD_CONTACT_FALL, text = "";
        else if (token == "!") type = LD_INVERT, text = "";
        else if (token[0] == '#') type = LD_BLOCK_COMMENT, strip(1, 0);
        LDElemPtr e(CLDElement::CreateElem(type));
        e->SetText(text);
        e->SetPosition(m_nRow, m_nCol++);
        return CTreeNode::MakeLeaf(e);
    }
    static TreeNodePtr S(TreeNodePtr a, TreeNodePtr b) { return CTreeNode::MakeBranch(a, b, TREE_SERIES); }
    static TreeNodePtr P(TreeNodePtr a, TreeNodePtr b) { return CTreeNode::MakeBranch(a, b, TREE_PARALLEL); }
    void NextRow() { ++m_nRow, m_nCol = 0; }

private:
    int m_nRow = 0;
    int m_nCol = 0;
};

