/*
 * Builds Qt's non-native file dialog with file-list columns worded in Japanese whatever the
 * locale. JapaneseFileColumns sits between the dialog's QFileSystemModel and its views and
 * rewrites the display and tooltip texts of the size, type and date columns through the three text
 * helpers, as well as the horizontal headers. MakeFileDialog sets the dialog up from a
 * Prompter::FileRequest, installs the proxy and calls FitFileDialogColumns once and again whenever
 * a folder is entered or loaded. It does so because the tree view and the splitter found there by
 * object name only have contents to measure once a folder is listed.
 */
#include "filedialog.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QSplitter>
#include <QTreeView>

#include <algorithm>

namespace aquivo {

QString FileSizeText(qint64 bytes)
{
    // Exact bytes below 1024; KB and MB get one decimal below 10 and none above, so 5000 bytes is
    // 4.88 KB, shown "4.9 KB", and 20480 bytes is "20 KB"; GB always has one decimal.
    if (bytes < 1024)
        return QStringLiteral("%1 バイト").arg(bytes);
    const double kb = double(bytes) / 1024.0;
    if (kb < 1024.0)
        return QStringLiteral("%1 KB").arg(QString::number(kb, 'f', kb < 10 ? 1 : 0));
    const double mb = kb / 1024.0;
    if (mb < 1024.0)
        return QStringLiteral("%1 MB").arg(QString::number(mb, 'f', mb < 10 ? 1 : 0));
    return QStringLiteral("%1 GB").arg(QString::number(mb / 1024.0, 'f', 1));
}

QString FileTypeText(const QFileInfo &info)
{
    // A root directory is named as a drive, any other directory as a folder.
    if (info.isDir())
        return info.isRoot() ? QStringLiteral("ドライブ") : QStringLiteral("フォルダー");
    const QString suffix = info.suffix();
    if (suffix.isEmpty())
        return QStringLiteral("ファイル");
    // The suffix is upper-cased, so "data.jfe" gives "JFE ファイル"; a file without a suffix is just a
    // file.
    return QStringLiteral("%1 ファイル").arg(suffix.toUpper());
}

QString FileTimeText(const QDateTime &time)
{
    // An invalid time gives an empty cell; a valid one is shown in local time.
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm")) : QString();
}

QVariant JapaneseFileColumns::data(const QModelIndex &index, int role) const
{
    const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
    // File info is only available through a QFileSystemModel source; without one, and for the name
    // column or roles other than display and tooltip, the source's data passes through, which
    // keeps its icons.
    if (!files || !index.isValid() || index.column() == Name
        || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return QIdentityProxyModel::data(index, role);
    const QFileInfo info = files->fileInfo(mapToSource(index));
    switch (index.column()) {
    // Folders leave the size cell empty.
    case Size: return info.isDir() ? QString() : FileSizeText(info.size());
    case Type: return FileTypeText(info);
    case Modified: return FileTimeText(info.lastModified());
    default: return QIdentityProxyModel::data(index, role);
    }
}

QVariant JapaneseFileColumns::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headers are replaced; every other header request goes to the source.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        switch (section) {
        case Name: return QStringLiteral("名前");
        case Size: return QStringLiteral("サイズ");
        case Type: return QStringLiteral("種類");
        case Modified: return QStringLiteral("更新日時");
        default: break;
        }
    }
    return QIdentityProxyModel::headerData(section, orientation, role);
}

void FitFileDialogColumns(QFileDialog &dialog)
{
    // The dialog's parts are looked up by object name, and each step is skipped when its part is
    // not found.
    if (auto *tree = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = tree->header();
        // The last section must not stretch, or the date column would take the space the name
        // column is meant to get.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(JapaneseFileColumns::Name, QHeaderView::Stretch);
        for (int c = JapaneseFileColumns::Size; c <= JapaneseFileColumns::Modified; ++c)
            header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    }
    auto *sidebar = dialog.findChild<QListView *>(QStringLiteral("sidebar"));
    auto *splitter = dialog.findChild<QSplitter *>(QStringLiteral("splitter"));
    if (sidebar && splitter && splitter->count() == 2) {
        // The side bar's widest entry plus both frames and 8 pixels. For example, a hint of 100
        // with frame width 1 gives 110; splitter sizes 80 and 700 then become 110 and 670.
        const int wanted = sidebar->sizeHintForColumn(0) + 2 * sidebar->frameWidth() + 8;
        QList<int> sizes = splitter->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        // The side bar is only widened when it is narrower than wanted and the total leaves room;
        // the total width stays the same.
        if (sizes.value(0) < wanted && total > wanted) {
            sizes[1] = total - wanted;
            sizes[0] = wanted;
            splitter->setSizes(sizes);
        }
        // Keeps the side bar from being dragged narrower than its names.
        sidebar->setMinimumWidth(wanted);
    }
}

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget *parent, const Prompter::FileRequest &r,
                                            QFileDialog::AcceptMode mode)
{
    // The caller owns the dialog through the returned pointer.
    auto dialog = std::make_unique<QFileDialog>(parent, r.title, r.directory);
    // Qt's own dialog: its words come from Qt's Japanese translation and the
    // columns from this program, on every system alike.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(mode);
    // Opening needs an existing file; saving accepts any name.
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The proxy is a child of the dialog and is destroyed with it.
    dialog->setProxyModel(new JapaneseFileColumns(dialog.get()));
    dialog->setNameFilters(r.filters);
    // A filter index outside the list leaves the dialog's own choice of filter.
    if (r.filterIndex >= 0 && r.filterIndex < r.filters.size())
        dialog->selectNameFilter(r.filters.at(r.filterIndex));
    if (!r.defaultSuffix.isEmpty())
        dialog->setDefaultSuffix(r.defaultSuffix);
    // The option is inverted: overwrite prompts are suppressed exactly when the request does not
    // ask for confirmation.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, !r.confirmOverwrite);
    if (!r.fileName.isEmpty())
        dialog->selectFile(r.fileName);
    // Room for the name and the three detail columns.
    dialog->resize(std::max(dialog->width(), 820), std::max(dialog->height(), 480));
    FitFileDialogColumns(*dialog);
    QFileDialog *raw = dialog.get();
    // The lambdas capture the raw pointer, and the dialog is the connection's context, so they are
    // disconnected when it is destroyed.
    QObject::connect(raw, &QFileDialog::directoryEntered, raw, [raw] { FitFileDialogColumns(*raw); });
    // The dialog's internal file model signals directoryLoaded once a folder's listing has been
    // filled in, which is when the column widths can first be measured.
    if (auto *files = raw->findChild<QFileSystemModel *>())
        QObject::connect(files, &QFileSystemModel::directoryLoaded, raw, [raw] { FitFileDialogColumns(*raw); });
    return dialog;
}

} // namespace aquivo
