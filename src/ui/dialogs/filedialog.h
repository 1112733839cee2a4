#pragma once

#include "prompter.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QIdentityProxyModel>

#include <memory>

namespace aquivo {

// The file list's columns in Japanese whatever the system language: sizes
// in バイト, KB and MB, "フォルダー" and "JFE ファイル" as types, dates as
// 2026/12/13 04:21. Qt takes these from the system locale and its own
// untranslated words.
class JapaneseFileColumns : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    enum Column { Name = 0, Size = 1, Type = 2, Modified = 3 };

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
};

// Texts of the columns, for one file.
QString FileSizeText(qint64 bytes);
QString FileTypeText(const QFileInfo &info);
QString FileTimeText(const QDateTime &time);

// Qt's own file dialog (the same on every system) for a request, with the
// Japanese columns, room for every column and for the side bar's names.
std::unique_ptr<QFileDialog> MakeFileDialog(QWidget *parent, const Prompter::FileRequest &request,
                                            QFileDialog::AcceptMode mode);

// Widens the detail columns and the side bar to their texts; called again
// whenever the folder's files are listed.
void FitFileDialogColumns(QFileDialog &dialog);

} // namespace aquivo
