#include "CommandTable.h"

#include "docview/CommandIds.h"
#include "model/DisplayModel.h"
#include "model/StringTable.h"

#include <algorithm>
#include <functional>
#include <set>

namespace {

using K = structMenuItem::EnumKind;

structMenuItem C(int id) { return {K::Command, id, {}}; }
structMenuItem S() { return {K::Separator, 0, {}}; }
structMenuItem P(int captionId, std::vector<structMenuItem> children) { return {K::Popup, captionId, std::move(children)}; }

bool inRange(int id, int first, int last) { return id >= first && id <= last; }
bool contains(std::initializer_list<int> ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

} // namespace

const std::vector<structMenuItem>& g_fMainMenu()
{
    static const std::vector<structMenuItem> menu = {
        P(64001, {C(32858), C(32859), C(32860), S(), C(32861), C(32862), C(57603), C(33008), S(), C(33031),
                  C(33032), C(33127), S(), C(33093), C(33094), C(33095), C(33096), S(), C(57607), C(57609),
                  C(57606), S(), C(57665)}),
        P(64002, {C(57643), C(57644), S(), C(57635), C(57634), C(57637), C(57632), C(57642), S(), C(57636),
                  C(57641), C(32866), S(), C(33097), C(33137), S(), C(33098)}),
        P(64003, {C(32867), C(32868), C(32869), S(), C(32938), C(33055),
                  P(64012, {C(33123), C(33124), C(33125)}), S(),
                  P(64009, {C(59392), C(32959), C(32854), C(32972), C(32917), C(33011), C(33016), S(), C(59393),
                            S(), C(32770)}),
                  P(64010, {C(32803), C(32805), C(32804)}), S(),
                  P(64011, {C(32874), C(32875), C(32876), C(32877), C(32878), C(32879), C(32880)})}),
        P(64004, {C(32992), C(32993), C(33113), S(), C(32882), C(32881), S(), C(32843), C(32844), C(32888), S(), C(32893),
                  C(32899), C(32883), S(), C(32966), C(32895), C(32896), C(32897), C(32898), S(),
                  C(33024), C(33138), C(33139), S(),
                  P(64013, {C(32885), C(32886), C(32978), C(33071), C(32887), C(33009), C(33144), C(33116)}), S(),
                  C(32890), C(33115), C(33121), C(33122), S(), C(33126), C(33104),
                  C(33112), S(), C(32889), C(33136), S(), P(64030, {C(33100), C(33101), C(33102)}),
                  P(64031, {C(33130), C(33129), C(33131), S(), C(33134), C(33133)})}),
        P(64005, {C(32892), C(33092), C(33108), S(), P(64032, {C(33088), C(33090), C(33106)}), S(), C(33140), C(33142), C(63399)}),
        P(64006, {C(33019), C(33103), C(33119), C(33118), S(), C(33022), S(), C(33051)}),
        P(64007, {C(32989), C(33015), S(), C(32823)}),
        P(64008, {C(33052), S(), C(57664)}),
    };
    return menu;
}

const std::vector<structToolbarInfo>& g_fToolbars()
{
    static const std::vector<structToolbarInfo> bars = {
        {"StandardToolBar", 59392, 128, 101,
         {32858, 32859, 57603, 32861, 0, 57635, 57634, 57637, 0, 57643, 57644, 0, 57632, 0, 57636, 33097, 0, 57609,
          57607, 0, 32803, 32804}},
        {"BookmarkToolBar", 32959, 252, 62553, {32918, 32919, 32916, 32990}},
        {"CompileToolBar", 32854, 254, 62169, {32992, 32993}},
        {"PLCToolBar", 32972, 250, 62554, {32843, 32844, 0, 32882, 32881, 0, 32893, 0, 32966, 32895, 32896, 32897}},
        {"LadderToolBar", 32917, 130, 62170,
         {32931, 32932, 0, 32933, 32934, 0, 32926, 32927, 0, 32840, 32841, 33029, 0, 32937, 32935, 32929, 32930}},
        {"SFCToolBar", 33011, 181, 62171,
         {32853, 32845, 32846, 32847, 32848, 32947, 0, 32849, 32850, 32851, 32852, 0, 32948, 32949, 32951, 32950}},
        {"ZoomToolBar", 33016, 248, 62555, {32997}},
    };
    return bars;
}

std::vector<int> g_fAllCommandIds()
{
    std::vector<int> ids;
    std::set<int> seen;
    auto add = [&](int id) {
        if (id != 0 && seen.insert(id).second) ids.push_back(id);
    };
    std::function<void(const std::vector<structMenuItem>&)> walk = [&](const std::vector<structMenuItem>& items) {
        for (const auto& item : items) {
            if (item.nKind == K::Command) add(item.nId);
            else if (item.nKind == K::Popup) walk(item.children);
        }
    };
    walk(g_fMainMenu());
    for (const auto& bar : g_fToolbars())
        for (int id : bar.buttons) add(id);
    return ids;
}

std::string g_fCommandText(int id)
{
    std::string text = g_fLoadString(static_cast<unsigned>(id));
    return text.empty() ? std::to_string(id) : text;
}

namespace {
// The menu text without its mnemonic and trailing dots.
std::string strippedText(int id)
{
    std::string text = g_fCommandText(id);
    // "打开工程(&O)..." -> "打开工程"; "显示&2行" -> "显示2行"
    if (size_t open = text.find("(&"); open != std::string::npos) {
        size_t close = text.find(')', open);
        if (close != std::string::npos) text.erase(open, close - open + 1);
    }
    if (size_t amp = text.find('&'); amp != std::string::npos && amp + 1 < text.size()) text.erase(amp, 1);
    while (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}
} // namespace

std::string g_fCommandTip(int id)
{
    const std::string prompt = g_fLoadPrompt(static_cast<unsigned>(id));
    const size_t feed = prompt.find('\n');
    if (feed != std::string::npos && feed + 1 < prompt.size()) return prompt.substr(feed + 1);
    return strippedText(id);
}

std::string g_fCommandPrompt(int id)
{
    const std::string prompt = g_fLoadPrompt(static_cast<unsigned>(id));
    const std::string text = prompt.substr(0, prompt.find('\n'));
    return text.empty() ? strippedText(id) : text;
}

bool g_fIsCommandAllowed(int id, const structFrameState& s)
{
    const bool busy = s.nPendingAction != 0 || s.bMonitoring || s.bOnlineModify;
    const bool pending = s.nPendingAction != 0;
    const int view = s.nActiveViewType;

    // PLC information, the link settings and the tools beside the IDE.
    if (id == 32889) return true;
    // A project names its module ("QX310KE"); these rules go by its series.
    const auto ofSeries = [&](const char* series) { return s.strPLCModel.rfind(series, 0) == 0; };
    if (id == 33136) return s.bProjectOpen && ofSeries("QX320");
    if (id == 33108) return s.bProjectOpen && !s.bMonitoring && s.nProtocal != 1;
    // The simulator runs the series QX310 and QX320 and the display model QXNR.
    if (id == 33112)
        return s.bProjectOpen && s.nInterface != 2 && (ofSeries("QX310") || ofSeries("QX320") || ofSeries("QXNR"));
    if (id == 33103) return !s.bHasDataCenter || !s.bInverterMenu;
    if (id == 33119) return s.bHasDataCenter && s.bSupportETC;

    // The frame's own bars, panes and windows.
    if (contains({59392, 59393, 32959, 32854, 32972, 32917, 33011, 33016, 32803, 32804, 32805, 32770, 32823,
                  57664, 33052, 62854, 62752, 33022, 32974},
                 id))
        return true;
    if (inRange(id, 32793, 32802)) return true;             // user toolbars (when they exist)
    if (inRange(id, cmd::ID_ZOOM_50, cmd::ID_ZOOM_200)) return true;
    if (id == cmd::ID_ZOOM_COMBO) return s.bProjectOpen && (view == 1 || view == 2);
    if (id == cmd::ID_APP_EXIT) return !pending;

    // Project commands.
    if (contains({32861, 32860, 32862, 32883, 33019}, id)) return !busy && s.bProjectOpen;
    if (contains({32858, 32859}, id)) return !busy;
    if (inRange(id, 57616, 57631)) return !s.bMonitoring && !pending; // recent projects
    if (id == cmd::ID_COMPILE)
        return s.bHasActiveChild && !pending && !s.bMonitoring && s.bProjectOpen
            && (view == 0 || view == 1 || view == 2 || view == 4);
    if (contains({32993, 33113}, id)) return !pending && !s.bMonitoring && s.bProjectOpen;
    if (contains({57636, 57641, 32866, 32938}, id)) return s.bActiveProgramEditable;
    if (contains({33097, 33137, 33032}, id)) return s.bProjectOpen;
    if (id == 33031) return !s.bOnlineModify && !s.bMonitoring && s.bProjectOpen;
    // A new project from a foreign program needs no open project.
    if (id == 33127) return !s.bOnlineModify && !s.bMonitoring;
    if (id == cmd::ID_TOGGLE_OVERWRITE || id == cmd::ID_INDICATOR_OVR) return view == 0 || view == 1 || view == 4;
    if (id == cmd::ID_CHANGE_PLC_TYPE) return s.bProjectOpen && !busy;
    if (id == 33092) return !pending && s.bSerialInterface;
    if (contains({33088, 33090, 33106}, id)) return s.bSerialInterface; // the modem dial-up
    if (id == 32892) return !busy && s.bSerialInterface;
    // The editor switch: the program's own editor stays enabled; the frame's
    // condition adds the other rules (monitoring, pending job, program kind).
    if (contains({32867, 32868, 32869}, id)) return s.bHasActiveChild && (view == 0 || view == 1 || view == 2);

    // Window commands need a window.
    if (contains({32989, 33015, 33008, 57603, 57607, 57609}, id)) return s.bHasActiveChild;
    // The printer setup needs no window; not while monitoring.
    if (id == 57606) return !s.bMonitoring;
    // Editing commands act on the active editor.
    if (contains({57643, 57644, 57635, 57634, 57637, 57632, 57642, 33055, 33123, 33124, 33125}, id))
        return s.bHasActiveChild;
    // Bookmarks and the drawing tools of the ladder and SFC editors.
    if (contains({32918, 32919, 32916, 32990}, id)) return s.bHasActiveChild && (view == 0 || view == 1);
    if (contains({32931, 32932, 32933, 32934, 32926, 32927, 32840, 32841, 33029, 32937, 32935, 32929, 32930}, id))
        return view == 1 && !s.bMonitoring;
    if (inRange(id, 32845, 32853) || contains({32947, 32948, 32949, 32950, 32951}, id))
        return view == 2 && !s.bMonitoring;
    // PLC control: no job waiting; the erasing commands also not while monitoring;
    // a few commands exist only for some models.
    if (contains({32885, 32886, 32978, 32887, 33009, 33131}, id)) return !pending && !s.bMonitoring;
    if (contains({32843, 32844, 33071, 33134, 33133, 33121, 33122}, id)) return !pending;
    if (id == 32888) return !pending && s.bHasDataCenter && !s.bQXNWSeries;
    if (id == 33144) return !pending && s.bProjectOpen && g_fIsDisplayModel(s.strPLCModel);
    if (contains({33116, 33118}, id)) return !pending && (!s.bHasDataCenter || s.bInverterMenu);
    if (id == 32890) return !pending && s.bProjectOpen && s.strPLCModel != "QXNW";
    if (id == 33115) return false; // the card transfer is kept off
    if (id == 33126) return false; // so is making the compile-result file from the menu
    // The data block from RAM: a project and no monitoring (the link's protocol is the frame's condition);
    // the backup and restore of RAM data are kept off.
    if (id == 33024) return s.bProjectOpen && !s.bMonitoring;
    if (id == 33138 || id == 33139) return false;
    // Online commands: a project and no job waiting.
    if (contains({32843, 32844, 32882, 32893, 32899, 32966, 32895, 32896, 32897, 32898, 32885, 32886, 32978,
                  33071, 32887, 33108, 33140},
                 id))
        return s.bProjectOpen && !pending;
    if (id == 32881) return !busy;
    // The PLC passwords and the operation box's upload.
    if (contains({33100, 33101, 33102}, id)) return !pending;
    if (id == 33129) return !busy;
    if (id == 33130) return !pending && (!s.bMonitoring || s.bOnlineModify) && s.bProjectOpen;
    // The GPRS service's stop and the GPRS module settings: no job waiting (their own rules add the rest).
    if (id == 33142 || id == 63399) return !pending;
    if (id == 33051) return true;
    return false;
}
