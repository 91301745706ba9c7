// Makes a PDF manual from its Markdown source at build time:
//     corvanta_make_manual SOURCE.md TARGET.pdf TITLE
// It needs no display (the build runs it on the offscreen platform).
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SOURCE.md TARGET.pdf TITLE\n", argv[0]);
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    QTextDocument document;
    document.setMarkdown(QString::fromUtf8(source.readAll()));
    document.setMetaInformation(QTextDocument::DocumentTitle, QString::fromUtf8(argv[3]));

    const QString target = QString::fromLocal8Bit(argv[2]);
    {
        QPdfWriter writer(target);
        writer.setTitle(QString::fromUtf8(argv[3]));
        writer.setCreator("Corvanta");
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        document.print(&writer);
    }
    if (QFile(target).size() == 0) {
        std::fprintf(stderr, "%s: nothing was written to %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
