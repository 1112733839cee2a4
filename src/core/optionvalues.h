#pragma once

#include <QString>
#include <QStringList>

namespace aquivo {

struct AppSettings;

// The twelve option values the options dialog edits, as typed numbers
// read them (wider than the settings hold, so a value out of range can be
// refused rather than wrapped).
struct OptionValues
{
    int MaxData = 500;
    QString KaisekiFuno;
    QString IchiranText1;
    QString IchiranText2;
    int WakuWidth1 = 2;
    int WakuWidth2 = 4;
    int GraphLineWid = 4;
    int KaikiLineWid = 2;
    float GraphMarkSize = 4;
    int GraphColor = 9;
    int GraphLineCol = 12;
    int KaikiLineCol = 0;

    bool operator==(const OptionValues &) const = default;
};

// The values as the settings hold them (frame widths rounded to integers).
OptionValues OptionValuesOf(const AppSettings &settings);
// The factory set the dialog restores on request.
OptionValues FactoryOptionValues();
// Copies the values into the settings; the caller has checked them.
void StoreOptionValues(AppSettings &settings, const OptionValues &values);

// Whether a frame or line width, or a mark size, gives a readable page:
// 1 to MaxPenWidth pixels; a mark shown as at least 0.1 and at most
// MaxMarkSize points.
bool PenWidthUsable(double width);
bool MarkSizeUsable(float size);

// The values the program cannot work with: a reading table of fewer than
// 2 or more than 32767 rows, a width or mark size outside its limits.
// Empty when all are usable, else the message naming the first unusable
// field and its limits.
QString OptionValueProblem(const OptionValues &values);

// Reading the dialog's texts: MaxData and the widths are the integer of
// the number typed, the mark size the number, a colour the leading number
// of its list entry.
int ReadOptionInteger(const QString &text);
float ReadOptionReal(const QString &text);

// "0 黒" … "15 明るい白", in index order.
QStringList ColourNames();

} // namespace aquivo
