/*
 * Builds the version box. AboutText assembles rich text with the program version from
 * AQUIVO_VERSION, the running Qt version from qVersion, and a table pairing each of the three
 * sheet font names with the family the font system actually resolves for it. FrmAbout shows that
 * text beside the application icon with one OK button and fixes the dialog at its layout's size.
 */
#include "frmabout.h"

#include "output/drawtarget.h"
#include "render/fontmap.h"

#include <QDialogButtonBox>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace aquivo {

QString AboutText()
{
    QString text = QStringLiteral("<p><b>Aquivo</b> バージョン %1</p>"
                                  "<p>湧水圧試験（JGS 1321）と単孔を利用した透水試験・非定常法（JGS 1314）の<br>"
                                  "直線勾配法による解析とデータシートの作成</p>"
                                  "<p>Qt バージョン %2</p>"
                                  "<p>データシートの書体:</p><table>")
                       .arg(QStringLiteral(AQUIVO_VERSION), QString::fromLatin1(qVersion()));
    // One table row for each of the three sheet font names.
    for (const QString &name : {fonts::mincho(), fonts::gothic(), fonts::pGothic()}) {
        // The family the font system really gives, which may differ from
        // the one asked for when that is not installed.
        const QFontInfo used(SheetQFont(name, 12));
        // Both names are HTML-escaped because the text is shown as rich text.
        text += QStringLiteral("<tr><td>%1</td><td>&nbsp;→&nbsp;</td><td>%2</td></tr>")
                    .arg(name.toHtmlEscaped(), used.family().toHtmlEscaped());
    }
    text += QStringLiteral("</table>");
    return text;
}

FrmAbout::FrmAbout(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *icon = new QLabel;
    // The themed "aquivo" icon at 48 by 48 pixels, or the window icon when the theme has none.
    icon->setPixmap(QIcon::fromTheme(QStringLiteral("aquivo"), windowIcon()).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);
    LblText = new QLabel(AboutText());
    LblText->setObjectName(QStringLiteral("LblText"));
    LblText->setTextFormat(Qt::RichText);
    LblText->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *body = new QHBoxLayout;
    body->addWidget(icon);
    body->addWidget(LblText, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto *root = new QVBoxLayout(this);
    root->addLayout(body);
    root->addLayout(buttons);
    // The text is set once at construction, so the box is fixed at the size its layout asks for.
    setFixedSize(sizeHint());
}

} // namespace aquivo

#include "moc_frmabout.cpp"
