// Writes a picture of every main tab, sub-tab and window of the program, as
// the whole-program check brings them up (also with a logger's recordings,
// and at each instruction line of a whole calibration and after it), for each
// generation, language and screen size, into the folder given:
//   screen-tour FOLDER [--generation 0|2|7|11] [--language NAME] [--size WxH] [--obd] [--drive SECONDS] [--maps]
//               [--look 0..4]
// Generation 0 is the program at start-up, before a controller is connected;
// --obd connects the controller model with the OBD adapter behind it;
// --drive lets its engine run so long before the pictures, so that the
// screens show what the controller gathered meanwhile; --maps gives a
// controller of generation 7 or later both 3D maps collected in part from
// the start, and a drive at least as long as they take to reach the program;
// --look starts the program with that look of the 3D map chart chosen in its
// options.

#include "WholeProgram.h"

#include "Application.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

#include <algorithm>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

struct TourChoice {
    std::vector<int> generations {0, 2, 7, 11};
    QStringList languages {QStringLiteral("English"), QStringLiteral("Polish"), QStringLiteral("Russian")};
    std::vector<QSize> sizes {{800, 590}, {1366, 768}, {1920, 1080}};
    bool obd = false;
    std::uint32_t driveMs = 0;
    bool knownMaps = false;
    std::optional<int> look;
};

int Usage()
{
    std::fprintf(stderr, "usage: screen-tour FOLDER [--generation 0|2|7|11] [--language NAME] [--size WxH] [--obd]"
                         " [--drive SECONDS] [--maps] [--look 0..4]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    zefo::Application application(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty())
        return Usage();
    const QString folder = arguments.takeFirst();
    TourChoice choice;
    while (!arguments.isEmpty()) {
        const QString option = arguments.takeFirst();
        if (option == QStringLiteral("--obd")) {
            choice.obd = true;
            continue;
        }
        if (option == QStringLiteral("--maps")) {
            choice.knownMaps = true;
            continue;
        }
        if (arguments.isEmpty())
            return Usage();
        const QString value = arguments.takeFirst();
        if (option == QStringLiteral("--generation"))
            choice.generations = {value.toInt()};
        else if (option == QStringLiteral("--language"))
            choice.languages = {value};
        else if (option == QStringLiteral("--drive"))
            choice.driveMs = value.toUInt() * 1000;
        else if (option == QStringLiteral("--look"))
            choice.look = value.toInt();
        else if (option == QStringLiteral("--size"))
            choice.sizes = {QSize(value.section(QLatin1Char('x'), 0, 0).toInt(), value.section(QLatin1Char('x'), 1).toInt())};
        else
            return Usage();
    }

    int written = 0;
    for (const int generation : choice.generations) {
        for (const QString& language : choice.languages) {
            for (const QSize& size : choice.sizes) {
                whole::ProgramSetup setup;
                if (generation != 0)
                    setup.generation = generation;
                setup.obd = choice.obd;
                setup.driveMs = choice.knownMaps ? std::max(choice.driveMs, whole::DriveBringingKnownMaps())
                                                 : choice.driveMs;
                setup.knownMaps = choice.knownMaps;
                setup.language = language;
                setup.window = size;
                setup.programFolder = QStringLiteral(ZEFO_PROGRAM_DIR);
                if (choice.look)
                    setup.settings.push_back(
                        {QStringLiteral("ProgramOptions"), QStringLiteral("ThemeId"), QString::number(*choice.look)});
                const QString model = generation == 0 ? QStringLiteral("startup")
                                      : QStringLiteral("gen%1%2").arg(generation).arg(
                                            choice.obd ? QStringLiteral("-obd") : QString());
                const QString into = QStringLiteral("%1/%2-%3-%4x%5")
                                         .arg(folder, model, language)
                                         .arg(size.width())
                                         .arg(size.height());
                QDir().mkpath(into);
                whole::WholeProgram program(setup);
                if (!program.Failure().isEmpty()) {
                    std::fprintf(stderr, "%s: %s\n", qPrintable(into), qPrintable(program.Failure()));
                    return 1;
                }
                program.Tour([&](const QString& name, QWidget& shown) {
                    if (shown.grab().save(into + QLatin1Char('/') + name + QStringLiteral(".png")))
                        ++written;
                });
                std::printf("%s\n", qPrintable(into));
                std::fflush(stdout);
            }
        }
    }
    std::printf("%d pictures in %s\n", written, qPrintable(folder));
    return 0;
}
