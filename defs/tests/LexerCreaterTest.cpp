// Discovery of model libraries and the factory's library-backed readers,
// with real libraries copied into temporary folders.

#include "defs/LexerCreater.h"
#include "defs/LibraryText.h"
#include "defs/ThreadLanguage.h"

#include "platform/DynamicLibrary.h"

#include "TestTempDir.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include "platform/tests/LastOf.h"

namespace fs = std::filesystem;

namespace {

std::string ConfigLibrary(const char* model)
{
    return std::string(TARVIK_CONFIG_DIR) + "/" + model + ".so";
}

std::string FixtureLibrary(const char* name)
{
    return std::string(DEFS_FIXTURE_DIR) + "/" + name + ".so";
}

// Replacing an existing file is allowed because one test below copies a second model over the
// first under the same name.
void CopyInto(const std::string& from, const CTestTempDir& dir, const std::string& name)
{
    fs::copy_file(from, dir.File(name), fs::copy_options::overwrite_existing);
}

// Asks the loader whether the library is already in the process, without loading it: with
// RTLD_NOLOAD, dlopen gives a handle only for a library that is present. That handle counts as a
// reference, so it is closed again; otherwise the probe itself would keep the library loaded.
bool IsLoaded(const std::string& path)
{
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return false;
    ::dlclose(handle);
    return true;
}

struct VkrResult {
    // Starts at -1, so a value the factory never returned cannot pass for its 0 or 1.
    int result = -1;
    IHWLexer* hardware = nullptr;
    IInstLexer* instructions = nullptr;
    std::string error;
};

// The factory object ends with this call, so its error text is copied out first. The readers live
// on, and on success the caller must release both.
VkrResult CreateVkr(const std::string& path)
{
    ILexerCreater creater;
    VkrResult r;
    r.result = creater.CreateVKRLexer(path, r.hardware, r.instructions);
    r.error = creater.LastError();
    return r;
}

} // namespace

// Fills a folder with two models and four things that must be left out: a library that is no
// model, a text file named .so, a folder named .so, and a real model with another suffix.
TEST(SupportedQuery, ListsExactlyTheModelLibrariesInListingOrder)
{
    CTestTempDir dir;
    // B is copied before A, so finding A first below shows that the order does not come from the
    // order of creation.
    CopyInto(ConfigLibrary("QX310KB"), dir, "B_second.so");
    CopyInto(ConfigLibrary("QX310KA"), dir, "A_first.so");
    CopyInto(FixtureLibrary("NotAModel"), dir, "C_not_a_model.so");
    std::ofstream(dir.File("D_junk.so")) << "this is not a library";
    fs::create_directory(dir.File("x.so"));
    CopyInto(ConfigLibrary("QX310KC"), dir, "E_other_suffix.dll");

    ILexerCreater creater;
    PLCLibList list;
    EXPECT_EQ(creater.SupportedQuery(dir.Path(), list), 1);
    ASSERT_EQ(list.size(), 2u);
    auto first = list.begin();
    EXPECT_EQ(first->nProductCode, 108);
    // The name comes from inside the library, not from its file: A_first.so is a copy of
    // QX310KA.so and calls itself QX310KE.
    EXPECT_EQ(first->strModuleName, "QX310KE");
    EXPECT_EQ(first->strLibraryPath, dir.File("A_first.so"));
    auto second = std::next(first);
    EXPECT_EQ(second->nProductCode, 17);
    EXPECT_EQ(second->strModuleName, "QX310KF");
    EXPECT_EQ(second->strLibraryPath, dir.File("B_second.so"));

    // The list is added to, never emptied.
    EXPECT_EQ(creater.SupportedQuery(dir.Path(), list), 1);
    // The second query appends the same two entries again, 2 + 2 = 4, in the same order at
    // positions 2 and 3.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(std::next(list.begin(), 2)->strLibraryPath, dir.File("A_first.so"));
    EXPECT_EQ(std::next(list.begin(), 3)->strLibraryPath, dir.File("B_second.so"));

    // None of them stays loaded.
    EXPECT_FALSE(IsLoaded(dir.File("A_first.so")));
    EXPECT_FALSE(IsLoaded(dir.File("B_second.so")));
}

// Two files with the same product code are not merged, so a caller must not take the code as a
// unique key of the list.
TEST(SupportedQuery, TwoLibrariesOfOneProductCodeAreBothListed)
{
    CTestTempDir dir;
    CopyInto(ConfigLibrary("QX310KA"), dir, "one.so");
    CopyInto(ConfigLibrary("QX310KA"), dir, "two.so");
    ILexerCreater creater;
    PLCLibList list;
    creater.SupportedQuery(dir.Path(), list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front().nProductCode, g_fLastOf(list).nProductCode);
}

TEST(SupportedQuery, AnEmptyOrMissingFolderAddsNothing)
{
    ILexerCreater creater;
    PLCLibList list;
    // An entry put in beforehand shows that neither query empties the list. Both return 1, so the
    // result does not tell a missing folder from an empty one.
    list.push_back({5, "kept", "/x"});
    EXPECT_EQ(creater.SupportedQuery("", list), 1);
    EXPECT_EQ(creater.SupportedQuery("/no/such/folder/anywhere", list), 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front().strModuleName, "kept");
}

TEST(SupportedQuery, TheDeliveredConfigurationFolderListsEveryShippedModel)
{
    ILexerCreater creater;
    PLCLibList list;
    creater.SupportedQuery(TARVIK_CONFIG_DIR, list);
    // Collecting into a map by module name makes the comparison independent of the listing order.
    // A model too many, a missing one or a changed product code fails it.
    std::map<std::string, int> found;
    for (const structPLCLib& lib : list)
        found[lib.strModuleName] = lib.nProductCode;
    const std::map<std::string, int> expected = {
        {"QX310KE", 108}, {"QX310KF", 17}, {"QX310KH", 109}, {"QX310KET", 111}, {"QX310KEN", 113},
        {"QXNR-4410KG", 112}};
    EXPECT_EQ(found, expected);
}

// Being listed takes less than giving readers. This fixture names its product and so appears in
// the list, but creation fails with an error naming the absent GethardXML export.
TEST(SupportedQuery, ALibraryOnlyNamingItsProductIsListedButGivesNoReaders)
{
    CTestTempDir dir;
    CopyInto(FixtureLibrary("OnlyProduct"), dir, "only.so");
    ILexerCreater creater;
    PLCLibList list;
    creater.SupportedQuery(dir.Path(), list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front().nProductCode, 77);
    EXPECT_EQ(list.front().strModuleName, "QXONLYPRODUCT");

    VkrResult r = CreateVkr(list.front().strLibraryPath);
    EXPECT_EQ(r.result, 0);
    EXPECT_NE(r.error.find("GethardXML"), std::string::npos) << r.error;
    // The failed creation must let go of the library as well.
    EXPECT_FALSE(IsLoaded(dir.File("only.so")));
}

// Checks the file mode and the folder mode separately, each through the query and through direct
// creation, so a path that did not come from the list is refused too.
TEST(SupportedQuery, FoldersAndFilesAnyoneMayWriteAreNotLoaded)
{
    CTestTempDir dir;
    CopyInto(ConfigLibrary("QX310KA"), dir, "a.so");
    CopyInto(ConfigLibrary("QX310KB"), dir, "b.so");
    ::chmod(dir.File("b.so").c_str(), 0666);
    ILexerCreater creater;
    PLCLibList list;
    creater.SupportedQuery(dir.Path(), list);
    // b.so now has mode 0666 and is left out, while a.so in the same folder is still listed.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front().strLibraryPath, dir.File("a.so"));

    IHWLexer* hardware = nullptr;
    IInstLexer* instructions = nullptr;
    EXPECT_EQ(creater.CreateVKRLexer(dir.File("b.so"), hardware, instructions), 0);

    ::chmod(dir.Path().c_str(), 0777);
    // The query only adds, so the earlier entry has to go before an empty list can prove anything.
    // The folder's mode is now 0777.
    list.clear();
    creater.SupportedQuery(dir.Path(), list);
    EXPECT_TRUE(list.empty());
    // a.so itself is unchanged and was listed a moment ago; the mode of its folder alone is enough
    // to refuse it.
    EXPECT_EQ(creater.CreateVKRLexer(dir.File("a.so"), hardware, instructions), 0);
    ::chmod(dir.Path().c_str(), 0700);
}

TEST(CreateVKRLexer, MakesBothReadersOfADeliveredModel)
{
    VkrResult r = CreateVkr(ConfigLibrary("QX310KA"));
    // Stops here on failure, since both reader pointers are used below.
    ASSERT_EQ(r.result, 1) << r.error;
    ASSERT_NE(r.hardware, nullptr);
    ASSERT_NE(r.instructions, nullptr);
    std::string version;
    EXPECT_EQ(r.hardware->GetCPUVersion(version), 1);
    EXPECT_EQ(version, "RT2.0");
    r.hardware->ReleaseLexer();
    r.instructions->ReleaseLexer();
    // With both readers released, the library must no longer be in the process.
    EXPECT_FALSE(IsLoaded(ConfigLibrary("QX310KA")));
}

TEST(CreateVKRLexer, FailsForMalformedHardwareAndForAMissingInstructionExport)
{
    // Each reason is a part of LastError: a parse error in the hardware definition, or the name of
    // the export that was not found.
    struct Case { const char* fixture; const char* reason; };
    const Case cases[] = {
        {"BadHardware", "hardware definition: XML parse error"},
        {"NoInstruction", "GetInstXML"},
        {"NotAModel", "GethardXML"},
    };
    for (const Case& c : cases) {
        VkrResult r = CreateVkr(FixtureLibrary(c.fixture));
        EXPECT_EQ(r.result, 0) << c.fixture;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.fixture << ": " << r.error;
        // An early failure must not leave the library loaded.
        EXPECT_FALSE(IsLoaded(FixtureLibrary(c.fixture))) << c.fixture;
    }
    VkrResult missing = CreateVkr("/no/such/library.so");
    EXPECT_EQ(missing.result, 0);
    VkrResult none = CreateVkr("");
    EXPECT_EQ(none.result, 0);
}

TEST(CreateVKRLexer, TheLibraryFileCanBeReplacedAfterTheCall)
{
    CTestTempDir dir;
    CopyInto(ConfigLibrary("QX310KA"), dir, "model.so");
    {
        // Control for the probe: while this object holds the library, IsLoaded must say true.
        // Without that, the false results below could come from a probe that never finds anything.
        // The block ends the hold before the factory is tried.
        platform::CDynamicLibrary held;
        ASSERT_TRUE(held.Open(dir.File("model.so")));
        EXPECT_TRUE(IsLoaded(dir.File("model.so"))) << "the probe sees a loaded library";
    }
    VkrResult first = CreateVkr(dir.File("model.so"));
    ASSERT_EQ(first.result, 1) << first.error;
    // Checked while both readers are still alive, so they cannot depend on the library staying
    // loaded.
    EXPECT_FALSE(IsLoaded(dir.File("model.so")));

    // Overwritten in place: had it stayed mapped, this would break the process.
    CopyInto(ConfigLibrary("QX310KB"), dir, "model.so");
    VkrResult second = CreateVkr(dir.File("model.so"));
    ASSERT_EQ(second.result, 1) << second.error;
    std::string firstName, secondName;
    // The first reader is asked only after its file was overwritten. It still answers QX310KE, so
    // it works from its own copy of the data, while the second reader sees the new file.
    first.hardware->GetModuleName(firstName);
    second.hardware->GetModuleName(secondName);
    EXPECT_EQ(firstName, "QX310KE");
    EXPECT_EQ(secondName, "QX310KF");
    for (VkrResult* r : {&first, &second}) {
        r->hardware->ReleaseLexer();
        r->instructions->ReleaseLexer();
    }
}

// An empty path and a failed load are different results: the first gives a usable reader without
// data, the second gives null and leaves the reason in LastError.
TEST(CreateHardwareLexer, FilesEmptyPathsAndFailures)
{
    ILexerCreater creater;
    IHWLexer* empty = creater.CreateHardwareLexer("");
    ASSERT_NE(empty, nullptr) << "an empty path gives a reader with an empty document";
    std::string text = "kept";
    // With nothing to read, the query returns 0 and leaves the caller's text as it was.
    EXPECT_EQ(empty->GetModuleName(text), 0);
    EXPECT_EQ(text, "kept");
    empty->ReleaseLexer();

    EXPECT_EQ(creater.CreateHardwareLexer("/no/such/hardware.xml"), nullptr);
    EXPECT_NE(creater.LastError().find("/no/such/hardware.xml"), std::string::npos) << creater.LastError();

    std::string broken = std::string(TARVIK_TEST_DATA_DIR) + "/malformed_hardware.xml";
    EXPECT_EQ(creater.CreateHardwareLexer(broken.c_str()), nullptr);
    EXPECT_NE(creater.LastError().find("XML parse error"), std::string::npos) << creater.LastError();

    // A hardware definition that is well formed but partial is still accepted, and what it does
    // contain can be read.
    std::string partial = std::string(TARVIK_TEST_DATA_DIR) + "/hardware_partial.xml";
    IHWLexer* reader = creater.CreateHardwareLexer(partial.c_str());
    ASSERT_NE(reader, nullptr) << creater.LastError();
    EXPECT_EQ(reader->GetModuleName(text), 1);
    EXPECT_EQ(text, "QXPARTIAL");
    reader->ReleaseLexer();

    // The instruction reader follows the same rule: an empty path gives a reader, a malformed file
    // gives null.
    IInstLexer* instructions = creater.CreateInstructionLexer("");
    ASSERT_NE(instructions, nullptr);
    instructions->ReleaseLexer();
    EXPECT_EQ(creater.CreateInstructionLexer(broken.c_str()), nullptr);
}

// Case and suffix of the stored name do not matter, so "qx310ka.SO", "QX310KA.dll" and "QX310KA"
// all find QX310KA.so. A name with a folder, a drive or ".." is refused even when its last part
// would match.
TEST(FindModelLibrary, OnlyBareNamesOfListedLibraries)
{
    CTestTempDir dir;
    CopyInto(ConfigLibrary("QX310KA"), dir, "QX310KA.so");
    CopyInto(FixtureLibrary("NotAModel"), dir, "Plugin.so");
    ILexerCreater creater;
    struct Case { const char* stored; bool found; };
    const Case cases[] = {
        {"QX310KA.so", true},
        {"qx310ka.SO", true},
        {"QX310KA.dll", true},                 // as older projects store it
        {"QX310KA", true},
        {"Plugin.so", false},                  // loadable, but no model library
        {"../Config/QX310KA.so", false},
        {"..\\QX310KA.dll", false},
        {"sub/QX310KA.so", false},
        {"/usr/lib/QX310KA.so", false},
        {"C:QX310KA.dll", false},
        {"..", false},
        {"", false},
        {"QX310KB.so", false},
    };
    for (const Case& c : cases) {
        structPLCLib found;
        // A marker that shows whether a failed search wrote to the result.
        found.strLibraryPath = "untouched";
        int result = creater.FindModelLibrary(dir.Path(), c.stored, found);
        EXPECT_EQ(result, c.found ? 1 : 0) << c.stored;
        if (c.found) {
            // The path returned is that of the file in the folder, not the spelling that was
            // stored.
            EXPECT_EQ(found.strLibraryPath, dir.File("QX310KA.so")) << c.stored;
            EXPECT_EQ(found.nProductCode, 108);
        } else {
            EXPECT_EQ(found.strLibraryPath, "untouched") << c.stored;
            EXPECT_FALSE(creater.LastError().empty()) << c.stored;
        }
    }
}

TEST(LibraryText, CopiesAnExportedTextAndFreesTheLibrary)
{
    defs::g_fSetThreadLangID(defs::k_nLangIdEnglish);
    std::string text;
    std::string why;
    ASSERT_TRUE(defs::g_fReadLibraryText(ConfigLibrary("QX310KAN"), "GetSpecXML", text, why)) << why;
    EXPECT_NE(text.find("<Modules>"), std::string::npos);
    EXPECT_FALSE(IsLoaded(ConfigLibrary("QX310KAN")));
    // The library loads but lacks the export, so the call fails and the reason names the export
    // asked for.
    EXPECT_FALSE(defs::g_fReadLibraryText(FixtureLibrary("OnlyProduct"), "GetSpecXML", text, why));
    EXPECT_NE(why.find("GetSpecXML"), std::string::npos) << why;
    // Puts the thread's language back so that tests run later on this thread do not inherit
    // English.
    defs::g_fSetThreadLangID(0);
}
