// jointrix-screenshot: renders the calculator window at its designed size after the default
// calculation, as the README shows it, optionally with a skin file loaded; or, with --check, the
// code check dialog with the worked example of the welds note (two fillet welds, Q235 and E43,
// parts 10 and 12, hf 8, 200 long, 300 kN along them).
//
//     jointrix-screenshot OUTPUT.png [--skin SKIN.ini] [--form 0..3] [--check 1]
//                         [--group 1] [--template KIND] [--sheet SHEET.pdf]
//                         [--field NAME=TEXT]... [--size WIDTHxHEIGHT]
//
// --sheet saves the dialog's check sheet too, in the format of its extension. --field types
// TEXT into the dialog's field of that object name (edt_N=9999999999999999) after the example,
// and --size resizes the dialog, so that its extremes can be looked at.
//
// --group 1 shows the weld group dialog instead, as it opens: a bracket plate lapped on a
// column and welded on three sides, under a force at x = 350 mm (torsion in the welds);
// --template KIND (angle, custom, butt-i, ...) shows another template at its starting inputs;
// --field and --size act on it as on the check dialog.

#include "platform/skin/SkinButton.h"
#include "platform/skin/SkinData.h"
#include "ui/U_CodeCheck.h"
#include "ui/U_Main.h"
#include "ui/U_WeldGroup.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args[1].startsWith(QLatin1Char('-'))) {
        std::fprintf(
            stderr,
            "usage: jointrix-screenshot OUTPUT.png [--skin SKIN.ini] [--form N] [--check 1]\n"
            "       [--group 1] [--template KIND] [--sheet SHEET.pdf]\n"
            "       [--field NAME=TEXT]... [--size WIDTHxHEIGHT]\n");
        return 2;
    }
    QString skin;
    int form = 0;
    bool codeCheck = false;
    bool weldGroup = false;
    QString kind;
    QString sheetFile;
    QStringList fields;
    QSize size;
    for (int i = 2; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--skin"))
            skin = args[i + 1];
        else if (args[i] == QLatin1String("--form"))
            form = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--check"))
            codeCheck = args[i + 1] != QLatin1String("0");
        else if (args[i] == QLatin1String("--group"))
            weldGroup = args[i + 1] != QLatin1String("0");
        else if (args[i] == QLatin1String("--template"))
            kind = args[i + 1];
        else if (args[i] == QLatin1String("--sheet"))
            sheetFile = args[i + 1];
        else if (args[i] == QLatin1String("--field"))
            fields << args[i + 1];
        else if (args[i] == QLatin1String("--size"))
            size = QSize(args[i + 1].section(u'x', 0, 0).toInt(),
                         args[i + 1].section(u'x', 1, 1).toInt());
    }

    Tfrm_Jointrix window;
    if (!skin.isEmpty() && !window.bsSkinData1->loadFromFile(skin)) {
        std::fprintf(stderr, "jointrix-screenshot: cannot load skin %s\n", qPrintable(skin));
        return 1;
    }
    window.move(0, 0);
    window.resize(824, 616);
    window.show();
    if (form != 0) {
        window.cbb_CalType->setCurrentIndex(form);
        window.cbb_CalTypeSelect(window.cbb_CalType);
    }
    QCoreApplication::processEvents();
    window.BtnOk->click();
    QCoreApplication::processEvents();
    QWidget *shown = &window;
    if (weldGroup) {
        Tfrm_WeldGroup *dialog = window.openWeldGroup();
        if (!kind.isEmpty()) {
            const std::optional<group::Kind> chosen = group::kindFromName(kind.toStdString());
            if (!chosen) {
                std::fprintf(stderr, "jointrix-screenshot: no template %s\n", qPrintable(kind));
                return 2;
            }
            dialog->setKind(*chosen);
        }
        for (const QString &field : fields) {
            auto *edit = dialog->findChild<QLineEdit *>(field.section(u'=', 0, 0));
            if (!edit) {
                std::fprintf(stderr, "jointrix-screenshot: no field %s\n", qPrintable(field));
                return 2;
            }
            edit->setText(field.section(u'=', 1));
        }
        if (size.isValid())
            dialog->resize(size);
        QCoreApplication::processEvents();
        shown = dialog;
    } else if (codeCheck) {
        check::CheckInput example;
        example.form = weld::Form::DoubleFillet;
        example.t1 = 10;
        example.t2 = 12;
        example.hf = 8;
        example.lf = 200;
        example.shear = 300;
        Tfrm_CodeCheck *dialog = window.openCodeCheck();
        dialog->setInput(example);
        for (const QString &field : fields) {
            auto *edit = dialog->findChild<QLineEdit *>(field.section(u'=', 0, 0));
            if (!edit) {
                std::fprintf(stderr, "jointrix-screenshot: no field %s\n", qPrintable(field));
                return 2;
            }
            edit->setText(field.section(u'=', 1));
        }
        if (size.isValid())
            dialog->resize(size);
        QCoreApplication::processEvents();
        shown = dialog;
        if (!sheetFile.isEmpty() && dialog->checked()
            && !sheet::save(*sheet::makeCheckDocument(*dialog->checked()), sheetFile).ok()) {
            std::fprintf(stderr, "jointrix-screenshot: cannot write %s\n", qPrintable(sheetFile));
            return 1;
        }
    }
    if (!shown->grab().save(args[1])) {
        std::fprintf(stderr, "jointrix-screenshot: cannot write %s\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}
