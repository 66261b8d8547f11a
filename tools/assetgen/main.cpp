// assetgen: draws every picture, sheet and particle file and synthesises every sound of the game
// into an asset folder; also draws review sheets.
//   assetgen --out DIR              write the whole asset root into DIR
//   assetgen --contact-sheet FILE   every picture on one labelled PNG
//   assetgen --language-sheet FILE  every picture with words beside its other languages
//   assetgen --mock DIR             mock screens composed from the pictures
//   assetgen --sound-report         peak and RMS of every sound
//   assetgen --icons DIR            the desktop icon as DIR/NxN/apps/candybox.png
//   --font FILE                     the font to draw text with (default: the shipped font)
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "Library.h"

using namespace assetgen;

namespace {

int usage() {
    std::fprintf(
        stderr,
        "usage: assetgen [--font FILE] (--out DIR | --contact-sheet FILE | --language-sheet FILE "
        "| --mock DIR | --icons DIR | --sound-report)...\n");
    return 2;
}

// The format follows the name, as the game's loader does.
void writePicture(Output& out, const std::string& name, const Image& img) {
    const bool jpeg = name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0;
    if (jpeg)
        out.jpg(name, img);
    else
        out.png(name, img);
}

void writeAll(const Library& lib, const std::string& root) {
    Output out(root);
    for (const std::string& name : lib.order) writePicture(out, name, lib.get(name));
    // The same names under each language's folder, so the game finds them there first.
    for (const auto& [language, pictures] : lib.translated)
        for (const auto& [name, img] : pictures)
            writePicture(out, std::string("lang/") + Strings::kLanguageCodes[language] + "/" + name,
                         *img);
    for (const Sheet& s : lib.sheets) {
        const Image& img = lib.get(s.png);
        out.text(s.plist, sheetPlist(s, img.width(), img.height()));
    }
    for (const TextFile& t : allTextFiles()) out.text(t.path, t.make());
    for (const Sound& s : allSounds()) out.wav(s.path, s.make());
    std::printf("assetgen: wrote %zu files into %s\n", out.written().size(), root.c_str());
}

// Laid out as an icon theme's size folders, so the install copies the tree as it is.
void writeIcons(const std::string& folder) {
    Output out(folder);
    for (int size : appIconSizes()) {
        Image img(size, size);
        drawAppIcon(img);
        const std::string n = std::to_string(size);
        out.png(n + "x" + n + "/apps/candybox.png", img);
    }
}

void soundReport() {
    std::printf("%-4s %-28s %8s %8s %8s\n", "id", "file", "seconds", "peak", "rms");
    for (const Sound& s : allSounds()) {
        const Audio a = s.make();
        const Levels l = measure(a);
        std::printf("%-4d %-28s %8.2f %7.1fdB %7.1fdB\n", s.id, s.path.c_str(),
                    double(a.frames()) / a.rate, l.peakDb, l.rmsDb);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string font = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    std::string outDir, sheet, languageSheet, mockDir, iconDir;
    bool report = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--out")
            outDir = value();
        else if (a == "--contact-sheet")
            sheet = value();
        else if (a == "--language-sheet")
            languageSheet = value();
        else if (a == "--mock")
            mockDir = value();
        else if (a == "--icons")
            iconDir = value();
        else if (a == "--font")
            font = value();
        else if (a == "--sound-report")
            report = true;
        else
            return usage();
    }
    if (outDir.empty() && sheet.empty() && languageSheet.empty() && mockDir.empty() &&
        iconDir.empty() && !report)
        return usage();
    try {
        useFontFile(font);
        if (!outDir.empty() || !sheet.empty() || !languageSheet.empty() || !mockDir.empty()) {
            const Library lib = drawLibrary();
            if (!outDir.empty()) writeAll(lib, outDir);
            if (!sheet.empty()) writeContactSheet(lib, sheet);
            if (!languageSheet.empty()) writeLanguageSheet(lib, languageSheet);
            if (!mockDir.empty()) writeMockScreens(lib, mockDir);
        }
        if (!iconDir.empty()) writeIcons(iconDir);
        if (report) soundReport();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
