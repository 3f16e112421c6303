#pragma once
// CMoniJNVSet: the GPRS module attached as a special module (type 8): its
// system items, ten discrete data words and one continuous block of up to
// 190 words, each on D registers of the main module, and its loopback test.
// The module has one channel, which holds the data area.

#include "sysblock/modules/ModuleDlg.h"

class CMoniJNVSet : public CModuleDlg {
public:
    CMoniJNVSet(const SpecModal* record, ISpecModalLexer* reader, IHWLexer* hardware);

    // The start or count field lost the focus (or the end field got it):
    // the end register and the block's last BFM follow.
    void OnFieldLeft(int id) override;

    static constexpr int k_nMaxBlock = 190;

protected:
    void LoadModuleExtra() override;
    void StoreModuleExtra() override;
    void StoreChannelExtra(const structSection& section, SpecChannel& channel) override;
    void ShowChannelExtra(const structSection& section, const SpecChannel& channel) override;

private:
    void ShowBlockEnd(bool lastBfm);
};
