#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every event type the program's code traces: the first argument of each Trace("...") call.
std::set<std::string> TracedTypes(const std::filesystem::path& top) {
    std::set<std::string> types;
    const std::regex call(R"(\bTrace\("([a-z-]+)\")");
    for (const char* folder : {"engine", "game", "frontend", "app"}) {
        if (!std::filesystem::exists(top / folder)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(top / folder)) {
            std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            std::string text = ReadFile(entry.path());
            for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it)
                types.insert((*it)[1]);
        }
    }
    return types;
}

}  // namespace

TEST(TraceTypes, TheReadmeListsEveryTypeTheProgramWrites) {
    const std::filesystem::path top = VR_SOURCE_DIR;
    std::set<std::string> types = TracedTypes(top);
    // The runner's own, the store's and the log's at least; a scan that finds none is broken.
    for (const char* known : {"script", "error", "kv", "log"})
        EXPECT_TRUE(types.count(known)) << known;
    std::string readme = ReadFile(top / "README.md");
    for (const std::string& type : types)
        EXPECT_NE(readme.find("| `" + type + "` |"), std::string::npos)
            << "the README's trace table does not list `" << type << "`";
}
