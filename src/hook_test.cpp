/*
 * Checks the compiled-in folder against the hook scripts in the source tree: each entry's bytes
 * must equal its file under src/, and the set of paths must match exactly.
 */
#include "hook.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace fenk {
namespace {

TEST(Folder, HoldsTheHookScriptsByteForByte) {
  std::set<std::string> paths;
  for (const FolderFile& f : folder) {
    paths.insert(std::string(f.path));
    std::ifstream in(std::string(FENK_SOURCE_DIR) + "/src/" + std::string(f.path),
                     std::ios::binary);
    ASSERT_TRUE(in) << f.path;
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), f.data) << f.path;
  }
  // These are eleven paths: hook.<ext> for each of the nine shells' extensions, plus dir.ps1 and
  // tcsh.sh.
  EXPECT_EQ(paths, (std::set<std::string>{"hooks/dir.ps1", "hooks/hook.elv", "hooks/hook.es",
                                          "hooks/hook.fish", "hooks/hook.nu", "hooks/hook.ps1",
                                          "hooks/hook.rc", "hooks/hook.sh", "hooks/hook.tcsh",
                                          "hooks/hook.xsh", "hooks/tcsh.sh"}));
}

}  // namespace
}  // namespace fenk
