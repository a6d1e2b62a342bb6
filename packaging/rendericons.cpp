// Draws the application icon's PNGs from its SVG at build time:
//   verdalo_render_icons <svg> <output folder> <size>...
// writes <output folder>/<size>.png for each size, square, with a transparent ground.
#include "ui/desktop/artwork.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 4) {
        std::fprintf(stderr, "usage: verdalo_render_icons <svg> <output folder> <size>...\n");
        return 2;
    }
    const QString svg = arguments.at(1);
    const QDir folder(arguments.at(2));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "verdalo_render_icons: cannot create %s\n", qPrintable(folder.path()));
        return 1;
    }
    for (qsizetype i = 3; i < arguments.size(); ++i) {
        bool isNumber = false;
        const int size = arguments.at(i).toInt(&isNumber);
        const QImage image = isNumber ? ui::artworkImage(size, svg) : QImage();
        const QString file = folder.filePath(QStringLiteral("%1.png").arg(arguments.at(i)));
        if (image.isNull() || !image.save(file, "PNG")) {
            std::fprintf(stderr, "verdalo_render_icons: cannot draw %s at %s pixels into %s\n", qPrintable(svg),
                         qPrintable(arguments.at(i)), qPrintable(file));
            return 1;
        }
    }
    return 0;
}
