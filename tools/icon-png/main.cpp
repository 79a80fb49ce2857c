// jointrix-icon-png: the window icon as the PNG an icon theme wants, one size of it.
//
//     jointrix-icon-png ICON.ico SIZE OUTPUT.png
//
// The icon file's own image of SIZE x SIZE pixels where it has one. Otherwise its largest image
// is enlarged pixel for pixel by the smallest whole factor that reaches SIZE, so that the
// drawing keeps its hard edges, and then scaled smoothly to SIZE where that is not exact.

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>

#include <cstdio>

int main(int argc, char **argv)
{
    // The reader of icon files is a Qt plug-in, found through the application's library paths.
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool sizeOk = false;
    const int size = args.size() == 4 ? args[2].toInt(&sizeOk) : 0;
    if (!sizeOk || size <= 0) {
        std::fprintf(stderr, "usage: jointrix-icon-png ICON.ico SIZE OUTPUT.png\n");
        return 2;
    }

    QImageReader reader(args[1], "ico");
    const int count = reader.imageCount();
    if (count <= 0) {
        std::fprintf(stderr, "jointrix-icon-png: cannot read %s: %s\n", qPrintable(args[1]),
                     qPrintable(reader.errorString()));
        return 1;
    }
    QImage largest;
    for (int i = 0; i < count && reader.jumpToImage(i); ++i) {
        const QImage image = reader.read();
        if (image.width() == size && image.height() == size) {
            largest = image;
            break;
        }
        if (image.width() > largest.width())
            largest = image;
    }
    if (largest.isNull() || largest.width() != largest.height()) {
        std::fprintf(stderr, "jointrix-icon-png: %s has no square image\n", qPrintable(args[1]));
        return 1;
    }
    QImage icon = largest.convertToFormat(QImage::Format_ARGB32);
    if (const int factor = (size + icon.width() - 1) / icon.width(); factor > 1)
        icon = icon.scaled(icon.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (icon.width() != size)
        icon = icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!icon.save(args[3], "PNG")) {
        std::fprintf(stderr, "jointrix-icon-png: cannot write %s\n", qPrintable(args[3]));
        return 1;
    }
    return 0;
}
