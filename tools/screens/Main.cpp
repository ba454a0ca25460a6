// veldrin-screens: renders editor components headless into labelled contact sheets.
//
//   veldrin-screens <output folder> [sheet name ...]     (default: every sheet)
//   veldrin-screens --list
//
// Writes <output folder>/<sheet name>.png per sheet. Components bind to a fresh processor per
// sheet; run it with a throw-away HOME (the processor writes its factory presets there).

#include "Screens.h"

#include <iostream>

namespace
{
// Deleting first makes the stream write a new file. Otherwise it would add to the contents of an
// old file with the same name.
bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}
} // namespace

// Usage errors exit with 2 and file errors with 1.
int main (int argc, char* argv[])
{
    // Keeps JUCE's GUI side initialised for the whole run, while the components are built and
    // rendered.
    juce::ScopedJuceInitialiser_GUI juce;
    const auto& sheets = screens::registeredSheets();

    // --list is recognised only when it is the sole argument.
    if (argc == 2 && juce::String (argv[1]) == "--list")
    {
        for (const auto& sheet : sheets)
            std::cout << sheet.name << "\t" << sheet.title << "\n";

        return 0;
    }

    if (argc < 2)
    {
        std::cerr << "usage: veldrin-screens <output folder> [sheet name ...] | --list\n";
        return 2;
    }

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    juce::StringArray wanted;

    for (int i = 2; i < argc; ++i)
        wanted.add (argv[i]);

    if (! folder.createDirectory())
    {
        std::cerr << "veldrin-screens: cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    // Every requested name is checked before any sheet is rendered, so a misspelt name writes no
    // files at all.
    for (const auto& name : wanted)
    {
        if (std::none_of (sheets.begin(), sheets.end(), [&] (const screens::Sheet& s)
                          { return s.name == name; }))
        {
            std::cerr << "veldrin-screens: no sheet " << name << " (see --list)\n";
            return 2;
        }
    }

    for (const auto& sheet : sheets)
    {
        // When no names are given, every registered sheet is rendered.
        if (! wanted.isEmpty() && ! wanted.contains (sheet.name))
            continue;

        std::vector<screens::Group> groups;

        {
            screens::Session session;
            groups = sheet.build (session);
        }

        const auto file = folder.getChildFile (sheet.name + ".png");

        if (! writePng (screens::paintContactSheet (sheet, groups), file))
        {
            std::cerr << "veldrin-screens: cannot write " << file.getFullPathName() << "\n";
            return 1;
        }

        std::cout << "veldrin-screens: " << file.getFullPathName() << "\n";

        for (const auto& group : groups)
        {
            for (const auto& cell : group.cells)
            {
                // Cells without a file name appear only on the contact sheet.
                if (cell.fileName.isEmpty())
                    continue;

                const auto single = folder.getChildFile (cell.fileName + ".png");

                // fileImage is written when it is valid; otherwise the picture shown on the sheet
                // is written.
                if (! writePng (cell.fileImage.isValid() ? cell.fileImage : cell.image, single))
                {
                    std::cerr << "veldrin-screens: cannot write " << single.getFullPathName() << "\n";
                    return 1;
                }

                std::cout << "veldrin-screens: " << single.getFullPathName() << "\n";
            }
        }
    }

    return 0;
}
