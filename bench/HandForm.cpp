/*
 * Builds the calculator window in plain Qt and fills its report, for timing against the module's
 * own window. build lays out every widget at fixed pixel geometry as a child of the returned
 * window, so deleting that window frees them all. Its pictures are read from files under
 * JOINTRIX_PICTURES_DIR, not from resources. writeReport finds the window's QTextEdit and appends
 * four report lines to it, so it must be given a window that build returned.
 */
#include "HandForm.h"

#include "platform/fonts/Fonts.h"

#include <QBitmap>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>

namespace {

// JOINTRIX_PICTURES_DIR is joined to "/" by literal concatenation, so it must be a string literal
// when this compiles; picture("ICON.ico") gives that directory followed by "/ICON.ico".
QString picture(const char *name)
{
    return QStringLiteral(JOINTRIX_PICTURES_DIR "/") + QLatin1String(name);
}

// A label created with enabled false is drawn greyed, matching the stored form's disabled entries.
void label(QWidget *parent, const QRect &geometry, const QString &text, bool enabled = true)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setEnabled(enabled);
}

// Combo box filled in the order given, so the first item starts out selected.
void list(QWidget *parent, const QRect &geometry, const QStringList &items, bool enabled = true)
{
    auto *list = new QComboBox(parent);
    list->setGeometry(geometry);
    list->addItems(items);
    list->setEnabled(enabled);
}

// Line edit that holds at most 8 characters and starts with the given text.
void field(QWidget *parent, const QRect &geometry, const QString &text)
{
    auto *field = new QLineEdit(text, parent);
    field->setGeometry(geometry);
    field->setMaxLength(8);
}

} // namespace

namespace handform {

QWidget *build(QWidget *container)
{
    // Called first, before any font below is set.
    fonts::installSubstitutes();
    auto *window = new QWidget(container);
    window->setGeometry(0, 0, 824, 616);
    window->setFont(QFont(QStringLiteral("宋体"), 9));
    window->setWindowTitle(QStringLiteral("焊缝连接计算"));
    window->setWindowIcon(QIcon(picture("ICON.ico")));
    // A plain child widget does not paint its own background, so auto fill with the Button role
    // gives the window the button colour instead of the container's.
    window->setBackgroundRole(QPalette::Button);
    window->setAutoFillBackground(true);

    auto *group = new QGroupBox(QStringLiteral("已知参数"), window);
    group->setGeometry(20, 9, 557, 210);
    // The grey palette is built once and reused for the diagram panel below.
    QPalette grey = group->palette();
    grey.setColor(QPalette::Window, QColor(226, 226, 226));
    group->setPalette(grey);
    group->setAutoFillBackground(true);
    label(group, {46, 27, 94, 13}, QStringLiteral("焊缝连接形式："));
    list(group, {298, 21, 172, 20},
         {QStringLiteral("单边角焊缝"), QStringLiteral("双边角焊缝"), QStringLiteral("平焊缝连接"),
          QStringLiteral("搭接焊缝连接")});
    // The grade label and its list are both created disabled.
    label(group, {46, 65, 94, 13}, QStringLiteral("焊缝等级："), false);
    list(group, {298, 60, 172, 20},
         {QStringLiteral("一级"), QStringLiteral("二级"), QStringLiteral("三级")}, false);
    label(group, {46, 104, 94, 13}, QStringLiteral("焊条型号："));
    list(group, {298, 99, 172, 20},
         {QStringLiteral("E43型"), QStringLiteral("E50型"), QStringLiteral("E55型")});
    label(group, {46, 143, 118, 13}, QStringLiteral("焊缝厚度hf(mm)："));
    field(group, {298, 138, 172, 20}, QStringLiteral("10"));
    label(group, {46, 181, 121, 13}, QStringLiteral("焊缝长度Lf(mm)："));
    field(group, {298, 177, 172, 20}, QStringLiteral("1000"));

    auto *panel = new QFrame(window);
    panel->setGeometry(597, 13, 206, 206);
    // A raised panel frame with line and mid-line width 1 gives the diagram its bevelled border.
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    panel->setMidLineWidth(1);
    panel->setPalette(grey);
    panel->setAutoFillBackground(true);
    auto *image = new QLabel(panel);
    image->setGeometry(3, 3, 200, 200);
    image->setScaledContents(true);
    // Scaled contents stretch the picture to the label's 200 by 200.
    image->setPixmap(QPixmap(picture("JPG1.jpg")));

    auto *report = new QTextEdit(window);
    report->setGeometry(20, 229, 783, 332);
    report->setFont(QFont(QStringLiteral("宋体"), 12));
    report->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    report->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    report->setTabChangesFocus(true);

    // The glyph strip's first picture, its background colour (the bottom left pixel) clear.
    QPixmap glyph = QPixmap(picture("GLYPH_OK.bmp")).copy(0, 0, 18, 18);
    // The copy is 18 by 18, so (0, 17) is the last row's first pixel, and every pixel of that
    // colour is masked out.
    glyph.setMask(glyph.createMaskFromColor(glyph.toImage().pixelColor(0, 17)));
    auto *calculate = new QPushButton(QIcon(glyph), QStringLiteral(" 计 算"), window);
    calculate->setGeometry(716, 578, 79, 25);
    calculate->setDefault(true);
    auto *codeCheck = new QPushButton(QStringLiteral("规范验算…"), window);
    codeCheck->setGeometry(20, 578, 79, 25);
    codeCheck->setFocusPolicy(Qt::NoFocus);
    // The check button takes no focus and is never the auto default, so Enter stays with the
    // default Calculate button.
    codeCheck->setAutoDefault(false);
    codeCheck->setToolTip(QStringLiteral("按 GB 50017-2017 验算焊缝 (Ctrl+K)"));

    return window;
}

void writeReport(QWidget *window)
{
    // Takes the first QTextEdit below the window; build makes only one.
    auto *report = window->findChild<QTextEdit *>();
    QTextCharFormat face;
    face.setFontFamilies({QStringLiteral("Times New Roman")});
    face.setFontPointSize(12);
    QTextCursor cursor(report->document());
    // The edit block makes the four inserts a single edit of the document and a single undo step.
    cursor.beginEditBlock();
    for (const QString &line : {QStringLiteral("单边角焊缝连接计算："),
                                QStringLiteral("设计抗拉荷载：F=160×10×1000=1600kN；"),
                                QStringLiteral("设计抗压荷载：N=160×10×1000=1600kN；"),
                                QStringLiteral("设计抗剪荷载：V=160×10×1000=1600kN；")}) {
        // QTextCursor turns the added '\n' into a block separator, so each line becomes its own
        // paragraph, with an empty block after the last.
        cursor.insertText(line + QLatin1Char('\n'), face);
    }
    cursor.endEditBlock();
}

} // namespace handform
