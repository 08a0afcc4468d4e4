// Main of every test executable: the tests run on Qt's offscreen platform against the emulated
// board, whether started by CTest or by hand, whatever the developer's shell exports.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Every board variable of the shell goes (backend, trace file, the emulated chip and its
    // faults): the tests choose their board themselves, and a trace file of the shell must not
    // receive their traffic. Suites that want a variable set it before loading the library.
    std::vector<std::string> boardVariables;
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (std::strncmp(*entry, "BOARDHID_", 9) == 0) {
            const std::string text = *entry;
            boardVariables.push_back(text.substr(0, text.find('=')));
        }
    for (const std::string& name : boardVariables) unsetenv(name.c_str());
    setenv("BOARDHID_BACKEND", "emulator", 1);
    // Qt keeps what its file dialogs last showed in the user's own settings: the tests' dialogs
    // keep theirs in a folder of this run, removed at the end.
    std::string config = (std::filesystem::temp_directory_path() / "codecbench-test-config.XXXXXX").string();
    const bool ownConfig = mkdtemp(config.data()) != nullptr;
    if (ownConfig) setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (ownConfig) {
        std::error_code ignored;
        std::filesystem::remove_all(config, ignored);
    }
    return result;
}
