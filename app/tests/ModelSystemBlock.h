#pragma once
// A data centre on a shipped model library, as the IDE opens a project of
// it, and the system block a user writes on it with the sheet.

#include "defs/LexerCreater.h"
#include "docview/tests/FakeEditorHost.h"
#include "model/DCenter.h"
#include "model/ModCharacter.h"
#include "model/SysBlockData.h"
#include "sysblock/SBSet.h"
#include "sysblock/SysBlockPageView.h"

#include <QPushButton>
#include <QTabWidget>

#include <string>

class CModelCentre {
public:
    explicit CModelCentre(const std::string& model)
        : strLibrary(std::string(TARVIK_MODEL_CONFIG_DIR) + "/" + model + ".so")
    {
        ILexerCreater creater;
        if (!creater.CreateVKRLexer(strLibrary, m_pHardware, m_pInstructions))
            return;
        centre.SetHardwareFile(strLibrary, m_pHardware);
        centre.SetLexer(m_pHardware, m_pInstructions, nullptr);
        bLoaded = m_pHardware->GetModCharacter(&features) == 1;
        centre.SetModCharacter(features);
        host.pDataCenter = &centre;
    }
    ~CModelCentre()
    {
        if (m_pInstructions)
            m_pInstructions->ReleaseLexer();
        if (m_pHardware)
            m_pHardware->ReleaseLexer();
    }
    CModelCentre(const CModelCentre&) = delete;
    CModelCentre& operator=(const CModelCentre&) = delete;

    // The model's features with every word that offers a page set.
    void OfferEveryPage()
    {
        structModCharacter& f = features;
        f.SupportsaveArea = f.SupportinputFilter = f.SupportinputPoint = f.SupportadvanceSetting = 1;
        f.SpecModSupport = f.SupportMODLINK = f.IntPriSupport = f.CommModalSupport = f.MDIConfigSupport = 1;
        f.NumberOfCanPort = 1;
        f.SerialQXNW = 1;
        if (f.MaxModalCount == 0)
            f.MaxModalCount = 4;
        centre.SetModCharacter(f);
    }

    // The sheet on the project, twice: every tab shown and OK, then every
    // tab shown, each page's "默认值" pressed and OK. What each OK did: the
    // project's records (name, length, bytes) and the image "PLCAPP.SSC"
    // they make, or that the sheet refused.
    std::string WrittenBySheet()
    {
        std::string out;
        for (const bool defaults : {false, true}) {
            CSBSet sheet(centre, 0, true);
            for (int i = 0; i < sheet.Tabs()->count(); ++i) {
                sheet.Tabs()->setCurrentIndex(i);
                for (QPushButton* button : sheet.View(i)->findChildren<QPushButton*>())
                    if (defaults && button->text() == QStringLiteral("默认值"))
                        button->click();
            }
            if (!sheet.OnOK()) {
                out += "refused\n";
                continue;
            }
            for (const auto& [name, bytes] : centre.GetSysBlockInfoPtr()->Records())
                out += name + '\n' + std::to_string(bytes.size()) + '\n' + bytes + '\n';
            std::string image;
            if (!centre.GetSysBlockInfoPtr()->BuildVKRFile(image))
                return out + "no image";
            out += std::string(CSysBlockData::k_strImageRecord) + '\n' + std::to_string(image.size()) + '\n' + image +
                   '\n';
        }
        return out;
    }

    std::string strLibrary;
    bool bLoaded = false;
    structModCharacter features{};
    CDCenter centre;
    CFakeEditorHost host;
    CFakeEditorHost::CInstalled installed{host};

private:
    IHWLexer* m_pHardware = nullptr;
    IInstLexer* m_pInstructions = nullptr;
};
