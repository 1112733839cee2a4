/*
 * Turns delivery findings into one Yes/No warning. At most twenty findings are listed, one per
 * line, and a count stands for the rest. Only a Yes answer lets the caller go on.
 */
#include "deliverywarning.h"

#include "ui/dialogs/prompter.h"

#include <QStringList>

namespace aquivo {

bool ConfirmDeliveryCharacters(QWidget *parent, Prompter &prompter, const QString &title,
                               const QList<DeliveryFinding> &findings)
{
    if (findings.isEmpty())
        return true;
    // A message box taller than the screen hides its buttons.
    constexpr qsizetype shown = 20;
    QStringList lines;
    for (qsizetype i = 0; i < findings.size() && i < shown; ++i)
        lines << DeliveryFindingText(findings.at(i));
    if (findings.size() > shown)
        lines << QStringLiteral("ほか %1 件").arg(findings.size() - shown);
    const QString text = QStringLiteral("電子納品で使用できない文字があります (JIS X 0208 にない文字、半角カタカナ)。\n\n%1\n\n"
                                        "このまま作成しますか？ 「いいえ」で入力に戻ります。")
                             .arg(lines.join(QLatin1Char('\n')));
    return prompter.ask(parent, title, text, Prompter::Icon::Warning) == Prompter::Answer::Yes;
}

} // namespace aquivo
