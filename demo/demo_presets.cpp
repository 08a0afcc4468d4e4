// Preset blocks of every demo panel: set boxes, section names, demo start, "Load Settings",
// "Initialize Device", and the preset files' installation into the project directory.
#include "demo/demo_presets.h"

#include <cstring>
#include <iterator>

#include "demo/demo_engine.h"
#include "demo/demo_output.h"
#include "demo/demo_services.h"
#include "demo/mono_demo.h"
#include "demo/stereo_demo.h"
#include "device/power.h"
#include "link/chip_operation.h"
#include "oslayer/os.h"
#include "panels/MNDemo_pan.h"
#include "panels/MNDevCtrl_pan.h"
#include "panels/MNPykaDemo_pan.h"
#include "panels/MNPykaDevCtrl_pan.h"
#include "panels/MNPykbDemo_pan.h"
#include "panels/MNPykbDevCtrl_pan.h"
#include "panels/cfgDemoQevb_pan.h"
#include "panels/cfgDemoZutb_pan.h"
#include "panels/cfgDevJora_pan.h"
#include "panels/cfgDevJorb_pan.h"
#include "panels/cfgDevQeva_pan.h"
#include "panels/cfgDevZuta_pan.h"
#include "panels/cfgDevZutb_pan.h"
#include "runtime/inifile.h"
#include "runtime/ui.h"
#include "shell/handles.h"
#include "shell/progress.h"
#include "shell/state.h"

// The eight preset files that InstallDemoPresetFiles copies. They are the same names the
// kPresetModels entries read, except Qevb, which has no file.
const char* const kDemoPresetFiles[8] = {
    "STPreset.dat",     "STZutaPreset.dat", "STZutbPreset.dat", "STPresetJora.dat",
    "STPresetQeva.dat", "MNPreset.dat",     "MNPykaPreset.dat", "MNPykbPreset.dat",
};

// Copies each preset file from the executable's folder into the project directory when the project
// directory lacks it. A file already in the project directory is never overwritten, so presets the
// user edited there survive a reinstall.
void InstallDemoPresetFiles() {
    const std::string from = os::ExecutableDir();
    const std::string to = rt::GetProjectDir();
    // With either folder unknown, no path can be built, so nothing is copied and nothing is
    // reported.
    if (from.empty() || to.empty()) return;
    // Every file that could not be copied, with the reason, told in one message.
    std::string failed;
    for (const char* name : kDemoPresetFiles) {
        const std::string source = rt::MakePathname(from, name);
        const std::string target = rt::MakePathname(to, name);
        // Skipped silently: the program running from the project directory itself (source equals
        // target), a target already present, or a source that does not exist. Only failed reads or
        // writes are reported.
        if (source == target || rt::FileExists(target) || !rt::FileExists(source)) continue;
        std::string contents, error;
        // A copy its readers would refuse by its size is not made.
        if (!rt::ReadWholeFile(source, &contents, &error, &kConfigFileLimit) ||
            !rt::WriteFileAtomic(target, contents, &error))
            failed += std::string("\n") + name + ": " + error;
    }
    // All failures go into one popup, one line per file, for example "\nMNPreset.dat: <reason>". A
    // failed file is not retried.
    if (!failed.empty())
        rt::MessagePopup("Warning", ("The demo preset files below could not be copied into the project directory " + to +
                                     "; their demo settings will not load." + failed)
                                        .c_str());
}

namespace demo {
namespace {

namespace mn = ui::MNDemo_pan;
namespace zb = ui::cfgDemoZutb_pan;

// The Pyka and Pykb entries use MN_SETS, which is built from the MN demo panel's ids. That works
// only while the three panels share these control ids. If one panel's ids shift, the build stops
// here instead of the wrong controls being read.
static_assert(ui::MNPykbDemo_pan::MNPykbDEMO_MNSet1 == mn::MNDEMO_MNSet1 &&
              ui::MNPykaDemo_pan::MNPykaDEMO_Out_6 == mn::MNDEMO_Out_6 &&
              ui::MNPykaDemo_pan::MNPykaDEMO_MNLoadSettings == mn::MNDEMO_MNLoadSettings);

// Indexed by ring value minus firstRingValue, then appended to "<sectionPrefix><set>_" to name the
// ini section. For example, Jorb set 3 with ring value 2 gives "Preset3_SPK_HP".
constexpr const char* kStereoSuffixes[] = {"SPK",        "HP", "SPK_HP", "AUXOUT1", "AUXOUT2", "AUXOUT1TOAUXOUT2",
                                           "SPK_AUXOUT1"};
// Jora offers only four outputs, so a ring value above 3 makes GetPresetChoice return 0.
constexpr const char* kJoraSuffixes[] = {"HP", "AUXOUT1", "AUXOUT2", "AUXOUT1TOAUXOUT2"};
constexpr const char* kMonoSuffixes[] = {"SPK", "HP", "SPK_HP"};
// Zutb's firstRingValue is 1, so ring value 1 gives MIC1 and 2 gives MIC2. Ring value 0 or 3 is
// rejected.
constexpr const char* kZutbSuffixes[] = {"MIC1", "MIC2"};

// These assume the seven set boxes and rings have consecutive ids. The static_assert checks that
// the seventh lands on STSet7 and Out_7.
constexpr int S(int n) { return ids::STDemo_STSet1 + n - 1; }
constexpr int O(int n) { return ids::STDemo_Out_1 + n - 1; }
static_assert(S(7) == ids::STDemo_STSet7 && O(7) == ids::STDemo_Out_7);
constexpr int MS(int n) { return mn::MNDEMO_MNSet1 + n - 1; }
constexpr int MO(int n) { return mn::MNDEMO_Out_1 + n - 1; }
static_assert(MS(6) == mn::MNDEMO_MNSet6 && MO(6) == mn::MNDEMO_Out_6);

// Two nine-slot arrays (set boxes, then rings) indexed by set number 1 to 8. Slot 0 is unused, and
// 0 in a slot means the panel has no such set. Loops over sets skip those slots.
#define ST_ALL_SETS \
    {0, S(1), S(2), S(3), S(4), S(5), S(6), S(7), 0}, { 0, O(1), O(2), O(3), O(4), O(5), O(6), O(7), 0 }
// Qeva and Qevb have no sets 2 and 4.
#define ST_QEVA_SETS \
    {0, S(1), 0, S(3), 0, S(5), S(6), S(7), 0}, { 0, O(1), 0, O(3), 0, O(5), O(6), O(7), 0 }
// The mono panels have six sets; slots 7 and 8 are empty.
#define MN_SETS \
    {0, MS(1), MS(2), MS(3), MS(4), MS(5), MS(6), 0, 0}, { 0, MO(1), MO(2), MO(3), MO(4), MO(5), MO(6), 0, 0 }
// Expands one array into the two fields it fills: the pointer and its element count.
#define N(list) list, static_cast<int>(std::size(list))
// Builds the eight board controls from the stereo device panel whose ids carry prefix P. The
// enable and disable PCM buttons use the plain names.
#define ST_BOARD(file, P)                                                                                    \
    {                                                                                                        \
        ui::file::P##_CUSBI2SEn, ui::file::P##_BConfigBoard, ui::file::P##_BUSBCODEC, ui::file::P##_BUSBPCM, \
            ui::file::P##_BEnableUSBPCM, ui::file::P##_BDisableUSBPCM, ui::file::P##_CSPDIFMASEn,            \
            ui::file::P##_BPowerUp                                                                           \
    }
// Same as ST_BOARD, except the PCM enable and disable buttons carry the "MN" names on the mono
// panels.
#define MN_BOARD(file, P)                                                                                    \
    {                                                                                                        \
        ui::file::P##_CUSBI2SEn, ui::file::P##_BConfigBoard, ui::file::P##_BUSBCODEC, ui::file::P##_BUSBPCM, \
            ui::file::P##_BMNEnableUSBPCM, ui::file::P##_BMNDisableUSBPCM, ui::file::P##_CSPDIFMASEn,        \
            ui::file::P##_BPowerUp                                                                           \
    }
namespace qevb = ui::cfgDemoQevb_pan;
// Qevb's board block is on its demo panel. Its power-up control is 0, which Run ignores; its
// powerUp callback is also null.
constexpr BoardControls kQevbBoard = {
    qevb::STDemo_CUSBI2SEn,     qevb::STDemo_BConfigBoard,   qevb::STDemo_BUSBCODEC,   qevb::STDemo_BUSBPCM,
    qevb::STDemo_BEnableUSBPCM, qevb::STDemo_BDisableUSBPCM, qevb::STDemo_CSPDIFMASEn, 0};

// clang-format off
const PresetModel kPresetModels[] = {
    {"Jorb", "", &PHandleSTDemo, &PHandleSTDevCtrl, ST_ALL_SETS, "Preset", N(kStereoSuffixes), 0, "STPreset.dat",
     CFG_JORB, ST_BOARD(cfgDevJorb_pan, CFGDEVJorb), BPowerUpCB, STDemoMuteUnmuteOutput, STDemoMuteUnmuteOutput, 5, 6,
     false},
    // Zuta's demo start mutes through the Jorb operation, its loader unmutes through its own.
    {"Zuta", "Zuta", &PHandleSTDemoZuta, &PHandleSTDevCtrlZuta, ST_ALL_SETS, "ZutaPreset", N(kStereoSuffixes), 0,
     "STZutaPreset.dat", CFG_ZUTA, ST_BOARD(cfgDevZuta_pan, CFGDEVZuta), BPowerUpCBZuta, STDemoMuteUnmuteOutput,
     STDemoMuteUnmuteOutputZuta, 5, 6, false},
    {"Jora", "Jora", &PHdlDemoJora, &PHdlDevJora, ST_ALL_SETS, "Preset", N(kJoraSuffixes), 0, "STPresetJora.dat",
     CFG_JORA, ST_BOARD(cfgDevJora_pan, CFGDEVJora), BPowerUpCBJora, STDemoMuteUnmuteOutput_Jora,
     STDemoMuteUnmuteOutput_Jora, 5, 6, false},
    {"Qeva", "Qeva", &PHdlDemoQeva, &PHdlDevQeva, ST_QEVA_SETS, "Preset", N(kStereoSuffixes), 0, "STPresetQeva.dat",
     CFG_QEVA, ST_BOARD(cfgDevQeva_pan, CFGDEVQeva), BPowerUpCBQeva, STDemoMuteUnmuteOutput_Qeva,
     STDemoMuteUnmuteOutput_Qeva, 5, 6, false},
    // Qevb: the board block sits on the demo panel; no power-up, no preset file.
    {"Qevb", "Qevb", &PHdlDemoQevb, &PHdlDemoQevb, ST_QEVA_SETS, "Preset", N(kStereoSuffixes), 0, nullptr, CFG_JORB,
     kQevbBoard, nullptr, STDemoMuteUnmuteOutput_Qevb, STDemoMuteUnmuteOutput_Qevb, 5, 6, true},
    // Zutb: one recording set; its outputs are not at R52 to R57, so nothing is muted or unmuted.
    {"Zutb", "Zutb", &PHandleSTDemoZutb, &PHandleSTDevCtrlZutb, {0, 0, 0, 0, 0, 0, 0, 0, zb::CFGDEMOZutb_STSet8},
     {0, 0, 0, 0, 0, 0, 0, 0, zb::CFGDEMOZutb_Out_8}, "Preset", N(kZutbSuffixes), 1, "STZutbPreset.dat", CFG_ZUTB,
     ST_BOARD(cfgDevZutb_pan, CFGDEVZutb), BPowerUpCBZutb, nullptr, nullptr, 8, 0, false},
    {"Pykc", "MN", &PHandleMNDemo, &PHandleMNDevCtrl, MN_SETS, "MNset", N(kMonoSuffixes), 0, "MNPreset.dat", CFG_PYKC,
     MN_BOARD(MNDevCtrl_pan, MNDEVCTRL), MNPowerUpCB, MNDemoMuteUnmuteOutput, MNDemoMuteUnmuteOutput, 5, 6, false},
    {"Pykb", "MNPykb", &PHandleMNPykbDemo, &PHandleMNPykbDevCtrl, MN_SETS, "MNset", N(kMonoSuffixes), 0,
     "MNPykbPreset.dat", CFG_PYKB, MN_BOARD(MNPykbDevCtrl_pan, MNPykbDEVCTRL), MNPykbPowerUpCB,
     MNPykbDemoMuteUnmuteOutput, MNPykbDemoMuteUnmuteOutput, 5, 6, false},
    {"Pyka", "MNPyka", &PHandleMNPykaDemo, &PHandleMNPykaDevCtrl, MN_SETS, "MNPykaset", N(kMonoSuffixes), 0,
     "MNPykaPreset.dat", CFG_PYKA, MN_BOARD(MNPykaDevCtrl_pan, MNPykaDEVCTRL), MNPykaPowerUpCB,
     MNPykaDemoMuteUnmuteOutput, MNPykaDemoMuteUnmuteOutput, 5, 6, false},
};
// clang-format on
#undef N
#undef ST_BOARD
#undef MN_BOARD

// The three mono entries have names starting with "MN" ("MN", "MNPyka", "MNPykb"). Every other
// entry counts as stereo.
bool IsMono(const PresetModel& m) { return std::strncmp(m.names, "MN", 2) == 0; }

// Callback names: stereo "STSet1CB" + suffix, mono prefix + "Set1CB".
std::string NameOf(const PresetModel& m, const char* stereoName, const char* monoName) {
    // Zuta gives "STSet1CB" + "Zuta" = "STSet1CBZuta". Pyka gives "MNPyka" + "Set1CB" =
    // "MNPykaSet1CB".
    return IsMono(m) ? std::string(m.names) + monoName : std::string(stereoName) + m.names;
}

// Ticking a set box unticks the panel's other set boxes; unticking changes nothing else.
void TickSet(const PresetModel& m, int panel, int n) {
    // The box is read after the commit, so this acts only when the click left it ticked. At most
    // one set box stays ticked, and GetPresetChoice relies on that.
    if (!CtrlInt(panel, m.setBox[n])) return;
    // Slots holding 0 (sets the panel lacks) are skipped, so no control id 0 is written.
    for (int other = 1; other <= 8; ++other)
        if (other != n && m.setBox[other]) rt::SetCtrlVal(panel, m.setBox[other], 0);
}

void Wait(double seconds) { rt::Delay(seconds); }

// A control of the board panel run as a commit; a box is ticked first.
void Run(int panel, int control) {
    // A control of 0 or less means the model lacks it; the step is then skipped.
    if (control > 0) rt::CallCtrlCallback(panel, control, rt::EVENT_COMMIT, 0, 0);
}
void TickAndRun(int panel, int box) {
    if (box <= 0) return;
    // The box is set before the commit so its callback sees it ticked.
    rt::SetCtrlVal(panel, box, 1);
    Run(panel, box);
}

void PowerUp(const PresetModel& m) {
    // The model's power-up callback is called as a commit of the board panel's power-up button.
    // Qevb has none and is skipped.
    if (m.powerUp) m.powerUp(*m.boardPanel, m.board.powerUp, rt::EVENT_COMMIT, nullptr, 0, 0);
}

// The board steps of the demo start: USB I2S mode, Config Board, USB <--> CODEC.
void RouteBoard(const PresetModel& m) {
    // Order: I2S mode is ticked first, then the board is configured, then USB is routed to the
    // codec.
    TickAndRun(*m.boardPanel, m.board.usbI2S);
    Run(*m.boardPanel, m.board.configBoard);
    Run(*m.boardPanel, m.board.usbCodec);
}

}  // namespace

void RegisterModelPresetCallbacks(const PresetModel& m);

// Linear search by model name. An unknown name falls back to the first entry, Jorb, rather than
// failing, so a misspelt name silently runs Jorb.
const PresetModel& PresetModelOf(const char* model) {
    for (const PresetModel& m : kPresetModels)
        if (std::strcmp(m.model, model) == 0) return m;
    return kPresetModels[0];
}

// Returns 1 for the first ticked set box, counting 1 to 8. It returns 0 when none is ticked or the
// ticked set's ring value is out of range. *set is written even when 0 is returned for a bad ring
// value, and later boxes are not tried.
int GetPresetChoice(const PresetModel& m, int panel, int* set, int* output, std::string* section) {
    for (int n = 1; n <= 8; ++n) {
        if (!m.setBox[n] || !CtrlInt(panel, m.setBox[n])) continue;
        *set = n;
        int value = CtrlInt(panel, m.ring[n]);
        // For Qevb the ring value itself is the output (0 to 2). No section is produced, so
        // *section keeps what it held.
        if (m.qevbChoice) {
            // Set 1 is not offered; the others play on the speaker and headphone outputs only.
            if (n == 1 || value < 0 || value > 2) return 0;
            *output = value;
            return 1;
        }
        // Example: Zutb set 8 with ring value 2 gives index 1, MIC2, and section "Preset8_MIC2".
        int index = value - m.firstRingValue;
        if (index < 0 || index >= m.suffixCount) return 0;
        *output = value;
        if (section) *section = m.sectionPrefix + std::to_string(n) + "_" + m.suffixes[index];
        return 1;
    }
    return 0;
}

// Routes the board, mutes every output (argument -1), then waits 0.2 s. Zutb has no mute callback,
// so it only routes.
void DemoStart(const PresetModel& m) {
    RouteBoard(m);
    if (m.muteAll) m.muteAll(-1);
    Wait(0.2);
}

// Returns 1 on any abort and 0 after a full load. The stages run in order: choice, power-up if
// needed, demo start, preset section load, PCM and S/PDIF routing, unmute, and the update flag.
int LoadSettings(const PresetModel& m, int panel) {
    int set = 0, output = 0;
    std::string section;
    if (!GetPresetChoice(m, panel, &set, &output, &section)) {
        rt::MessagePopup(" ", "Please choose a setting");
        return 1;
    }
    // The first send the board refuses stops the whole load (told once, naming it).
    ChipOperation op("Load Settings");
    // Power-up runs only when the device is not already powered up and the model has a power-up
    // callback. Qevb never powers up here.
    if (!PoweredUp && m.powerUp) {
        ProgressPart first(50.0);  // the power-up and the load take about as long
        PowerUp(m);
    }
    // The operation is checked between stages, so a refused send stops the load before later
    // stages touch the board.
    if (op.Stopped()) return 1;
    DemoStart(m);
    if (op.Stopped()) return 1;
    // Qevb has no preset file; its load goes straight from demo start to routing.
    if (m.file) {
        rt::IniText ini = nullptr;
        std::string why;
        // Any result other than 1 is a failure. The ini handle is disposed on this path too.
        if (InitConfigFor(m.config, &ini, m.file, 1, 0, &why) != 1) {
            // One popup names the file, so the user knows which one to restore, and says why it
            // could not be read when that is known (the reason names the file).
            const std::string text = std::string(" Error Opening Config File, Presetting loading failed...\n") +
                                     (why.empty() ? rt::MakePathname(rt::GetProjectDir(), m.file) : why);
            rt::MessagePopup("ERROR", text.c_str());
            rt::Ini_Dispose(ini);
            return 1;
        }
        StartProgressBar("Loading configuration ...", 6);
        const int loaded = LoadSingleConfigFor(m.config, ini, section.c_str(), 1);
        rt::Ini_Dispose(ini);
        // A set the file does not hold has been reported by the reader: the outputs stay muted.
        if (!loaded) return 1;
    }
    // For Qevb this is the demo panel itself, since its boardPanel points there.
    int board = *m.boardPanel;
    if (op.Stopped()) return 1;
    // Only set pcmSet (5 for most models) turns USB PCM on; every other set turns it off. Zutb's
    // pcmSet is 8, its only set, so it always enables PCM.
    if (set == m.pcmSet) {
        Run(board, m.board.usbPcm);
        Run(board, m.board.enablePcm);
    } else {
        Run(board, m.board.disablePcm);
    }
    // spdifSet 0 (Zutb) skips this step. Otherwise set 6 ticks S/PDIF master and runs Config Board
    // again after the tick.
    if (m.spdifSet && set == m.spdifSet) {
        TickAndRun(board, m.board.spdifMaster);
        Run(board, m.board.configBoard);
    }
    if (op.Stopped()) return 1;
    // Waits 0.5 s, then unmutes only the chosen output, passing the ring value. Without an unmute
    // callback (Zutb) the outputs stay as DemoStart left them.
    if (m.unmute) {
        Wait(0.5);
        m.unmute(output);
    }
    // Raising the update flag lets the refresh-timer tick take up the changed registers.
    FlagCFGUpdate = 1;
    return 0;
}

// Same route and mute as DemoStart, but without its wait. It always powers up, even when already
// powered, and loads no preset.
void InitializeDevice(const PresetModel& m) {
    ChipOperation op("Initialize Device");
    RouteBoard(m);
    if (m.muteAll) m.muteAll(-1);
    PowerUp(m);
    FlagCFGUpdate = 1;
}

// The lambdas keep a reference to m. Every caller passes an entry of kPresetModels, which exists
// for the whole program.
void RegisterModelPresetCallbacks(const PresetModel& m) {
    for (int n = 1; n <= 8; ++n) {
        if (!m.setBox[n]) continue;
        const std::string number = std::to_string(n);
        // Only sets the panel has get a callback, for example "STSet3CBJora" or "MNSet3CB".
        rt::RegisterCtrlCallback(NameOf(m, ("STSet" + number + "CB").c_str(), ("Set" + number + "CB").c_str()),
                                 [&m, n](int panel, int, int event, void*, int, int) {
                                     if (event == rt::EVENT_COMMIT) TickSet(m, panel, n);
                                     return 0;
                                 });
    }
    rt::RegisterCtrlCallback(NameOf(m, "STLoadSettingsCB", "LoadSettingsCB"),
                             [&m](int panel, int, int event, void*, int, int) {
                                 return event == rt::EVENT_COMMIT ? LoadSettings(m, panel) : 0;
                             });
    // Mono models and Qevb (no power-up) register no Init callback.
    if (!IsMono(m) && m.powerUp)
        rt::RegisterCtrlCallback(std::string("STInitCB") + m.names, [&m](int, int, int event, void*, int, int) {
            if (event == rt::EVENT_COMMIT) InitializeDevice(m);
            return 0;
        });
}

// Must run before the panels' callbacks are looked up by name.
void RegisterPresetCallbacks() {
    for (const PresetModel& m : kPresetModels) RegisterModelPresetCallbacks(m);
}

}  // namespace demo

namespace {

// Reads the choice from the model's demo panel. At most 120 characters of the section are copied
// and then terminated, so the buffer must hold 121 bytes.
int NamedChoice(const char* model, int* set, int* output, char* section) {
    const demo::PresetModel& m = demo::PresetModelOf(model);
    std::string name;
    int ok = demo::GetPresetChoice(m, *m.demoPanel, set, output, &name);
    if (ok && section) {
        std::strncpy(section, name.c_str(), 120);
        section[120] = '\0';
    }
    return ok;
}

}  // namespace

int STGetPresetConfigName(int* set, int* output, char* section) { return NamedChoice("Jorb", set, output, section); }
int STGetPresetConfigNameZuta(int* set, int* output, char* section) {
    return NamedChoice("Zuta", set, output, section);
}
int STGetPresetConfigName_Jora(int* set, int* output, char* section) {
    return NamedChoice("Jora", set, output, section);
}
int STGetPresetConfigName_Qeva(int* set, int* output, char* section) {
    return NamedChoice("Qeva", set, output, section);
}
// Qevb's choice has no section, so nullptr is passed and nothing is copied.
int STGetPresetConfigName_Qevb(int* set, int* output) { return NamedChoice("Qevb", set, output, nullptr); }
int STGetPresetConfigNameZutb(int* set, int* output, char* section) {
    // Zutb accepts a null output pointer by writing the ring value into a local instead.
    int ignored = 0;
    return NamedChoice("Zutb", set, output ? output : &ignored, section);
}
int MNGetPresetConfigName(int* set, int* output, char* section) { return NamedChoice("Pykc", set, output, section); }
int MNPykbGetPresetConfigName(int* set, int* output, char* section) {
    return NamedChoice("Pykb", set, output, section);
}
int MNPykaGetPresetConfigName(int* set, int* output, char* section) {
    return NamedChoice("Pyka", set, output, section);
}

// Each name must match a model field of kPresetModels exactly; otherwise PresetModelOf falls back
// and Jorb's demo start runs instead.
void STDemoInit() { demo::DemoStart(demo::PresetModelOf("Jorb")); }
void STDemoInitZuta() { demo::DemoStart(demo::PresetModelOf("Zuta")); }
void STDemoInit_Jora() { demo::DemoStart(demo::PresetModelOf("Jora")); }
void STDemoInit_Qeva() { demo::DemoStart(demo::PresetModelOf("Qeva")); }
void STDemoInit_Qevb() { demo::DemoStart(demo::PresetModelOf("Qevb")); }
void STDemoInitZutb() { demo::DemoStart(demo::PresetModelOf("Zutb")); }
void MNDemoInit() { demo::DemoStart(demo::PresetModelOf("Pykc")); }
void MNPykbDemoInit() { demo::DemoStart(demo::PresetModelOf("Pykb")); }
void MNPykaDemoInit() { demo::DemoStart(demo::PresetModelOf("Pyka")); }
