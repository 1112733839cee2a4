#pragma once

#include <QDialog>

class QLabel;

namespace aquivo {

// What the version box says: the program and its version, the Qt it runs
// on and the fonts standing in for the sheets' three font names.
QString AboutText();

// The version box "バージョン情報".
class FrmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit FrmAbout(QWidget *parent = nullptr);

    QLabel *LblText = nullptr;
};

} // namespace aquivo
