// Where a host finds its asset root: beside the binary, then its own install prefix's data folder
// (so an installed or moved prefix works from any working folder), then the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/AssetRoot.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

// The smallest folder the search takes for an asset root: its level table.
void makeAssetRoot(const fs::path& dir) {
    fs::create_directories(dir / "xml");
    std::ofstream(dir / "xml" / "conf_pass.xml") << "<root/>\n";
}

}  // namespace

TEST(AssetRoot, AnInstalledBinaryFindsTheDataFolderOfItsOwnPrefix) {
    const fs::path prefix = testenv::makeTempDir("asset-prefix");
    fs::create_directories(prefix / "bin");
    makeAssetRoot(prefix / "share" / "candybox");
    EXPECT_EQ(fs::path(host::findAssetRootFrom((prefix / "bin").string())),
              prefix / "share" / "candybox");
}

TEST(AssetRoot, AFolderBesideTheBinaryComesBeforeThePrefix) {
    const fs::path prefix = testenv::makeTempDir("asset-beside");
    makeAssetRoot(prefix / "bin" / "assets");
    makeAssetRoot(prefix / "share" / "candybox");
    EXPECT_EQ(fs::path(host::findAssetRootFrom((prefix / "bin").string())),
              prefix / "bin" / "assets");
}

TEST(AssetRoot, AFolderWithoutTheLevelTableIsNoAssetRoot) {
    const fs::path prefix = testenv::makeTempDir("asset-empty");
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share" / "candybox" / "images");
    // Nothing in this prefix: the search goes on to the build folder's root.
    EXPECT_EQ(fs::path(host::findAssetRootFrom((prefix / "bin").string())),
              fs::path(testenv::assetRoot()));
}
