// The open and save dialogs as a user with LANG=C sees them: every word
// Japanese, every column and side-bar name whole.
#include "ui/dialogs/filedialog.h"

#include "ui/dialogs/qttranslation.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "japanesetext.h"

#include <gtest/gtest.h>

using namespace aquivo;

namespace {

// An ASSERT failure here returns only from this helper, not from the test.
void writeFile(const QString &path, qint64 size)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(size, 'x'));
}

} // namespace

TEST(FileDialogColumns, SizesTypesAndDatesInJapanese)
{
    // Below 1024 the size is shown in bytes. 5000 / 1024 = 4.88 shows as "4.9 KB", 300 KiB shows
    // as "300 KB", and 3 MiB as "3.0 MB".
    EXPECT_EQ(FileSizeText(3), QStringLiteral("3 バイト"));
    EXPECT_EQ(FileSizeText(1023), QStringLiteral("1023 バイト"));
    EXPECT_EQ(FileSizeText(5000), QStringLiteral("4.9 KB"));
    EXPECT_EQ(FileSizeText(300 * 1024), QStringLiteral("300 KB"));
    EXPECT_EQ(FileSizeText(3 * 1024 * 1024), QStringLiteral("3.0 MB"));
    // Zero-padded year/month/day hour:minute.
    EXPECT_EQ(FileTimeText(QDateTime(QDate(2026, 12, 13), QTime(4, 21))), QStringLiteral("2026/12/13 04:21"));
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    // Only the folder exists on disk. The file paths are never created, so the type comes from the
    // extension alone, upper-cased. README has none and falls back to "ファイル".
    EXPECT_EQ(FileTypeText(QFileInfo(dir.filePath(QStringLiteral("sub")))), QStringLiteral("フォルダー"));
    EXPECT_EQ(FileTypeText(QFileInfo(dir.filePath(QStringLiteral("a.jfe")))), QStringLiteral("JFE ファイル"));
    EXPECT_EQ(FileTypeText(QFileInfo(dir.filePath(QStringLiteral("README")))), QStringLiteral("ファイル"));
}

TEST(FileDialog, InTheCLocaleEveryWordIsJapaneseAndEveryColumnShowsItsText)
{
    // As under LANG=C: only Qt's translation, as the program installs it.
    QLocale::setDefault(QLocale::c());
    // Null would mean the Qt translation failed to load. Nothing after it could then be Japanese.
    ASSERT_NE(InstallJapaneseQtTexts(*qApp), nullptr);

    QTemporaryDir dir;
    // One folder and two files make the three rows the model must reach. The sizes 3 and 5000
    // cover both the bytes form and the KB form.
    QDir(dir.path()).mkdir(QStringLiteral("地点データ"));
    writeFile(dir.filePath(QStringLiteral("BH01.JFE")), 3);
    writeFile(dir.filePath(QStringLiteral("BH02.JFE")), 5000);

    Prompter::FileRequest request;
    request.title = QStringLiteral("ファイルを開く");
    request.directory = dir.path();
    request.filters = {QStringLiteral("湧水圧試験ファイル (*.JF*)"), QStringLiteral("すべてのファイル (*.*)")};
    const auto dialog = MakeFileDialog(nullptr, request, QFileDialog::AcceptOpen);
    // Detail mode makes the tree view with its four columns the visible one.
    dialog->setViewMode(QFileDialog::Detail);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));

    auto *tree = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    ASSERT_NE(tree, nullptr);
    QAbstractItemModel *model = tree->model();
    const QModelIndex root = tree->rootIndex();
    // The file-system model lists the folder in the background. This polls up to 100 times 50 ms
    // before insisting on three rows.
    for (int i = 0; i < 100 && model->rowCount(root) < 3; ++i)
        QTest::qWait(50);
    ASSERT_EQ(model->rowCount(root), 3);
    QTest::qWait(100); // the columns fit once the folder is listed

    QHeaderView *header = tree->header();
    const QFontMetrics metrics(tree->font());
    const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    // Columns 0 to 3: name, size, type and date.
    for (int c = 0; c < 4; ++c) {
        const QString heading = model->headerData(c, Qt::Horizontal).toString();
        EXPECT_TRUE(HasJapanese(heading)) << heading.toStdString();
        EXPECT_FALSE(header->isSectionHidden(c)) << c;
        // Whole inside the view, and wide enough for its heading.
        EXPECT_LE(header->sectionViewportPosition(c) + header->sectionSize(c), tree->viewport()->width()) << c;
        // A section narrower than its size hint would cut off its heading.
        EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c)) << heading.toStdString();
    }
    QStringList types;
    for (int r = 0; r < model->rowCount(root); ++r) {
        // Column 0 is skipped, since file names are the user's own text.
        for (int c = 1; c < 4; ++c) {
            const QString text = model->index(r, c, root).data().toString();
            // Words are Japanese; only the file's own extension and the
            // unit KB stay Latin.
            QString words = text;
            // These two Latin words are allowed, so they are removed before the check.
            words.remove(QStringLiteral("JFE")).remove(QStringLiteral("KB"));
            EXPECT_FALSE(words.contains(latin)) << text.toStdString();
            // Each cell's text must fit its column, measured in the tree's font.
            EXPECT_GE(header->sectionSize(c), metrics.horizontalAdvance(text)) << text.toStdString();
        }
        types << model->index(r, 2, root).data().toString();
        const QString date = model->index(r, 3, root).data().toString();
        // Every row's date, the folder's included, uses the same zero-padded pattern as
        // FileTimeText.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}$")).match(date).hasMatch())
            << date.toStdString();
    }
    EXPECT_TRUE(types.contains(QStringLiteral("フォルダー")));
    EXPECT_TRUE(types.contains(QStringLiteral("JFE ファイル")));

    // The side bar shows its names whole ("コンピュータ", the home folder).
    auto *sidebar = dialog->findChild<QListView *>(QStringLiteral("sidebar"));
    ASSERT_NE(sidebar, nullptr);
    ASSERT_GT(sidebar->model()->rowCount(), 0);
    for (int r = 0; r < sidebar->model()->rowCount(); ++r) {
        const QModelIndex i = sidebar->model()->index(r, 0);
        // Each side-bar entry's hinted width must fit the view, so no name is cut off.
        EXPECT_LE(sidebar->sizeHintForIndex(i).width(), sidebar->viewport()->width())
            << i.data().toString().toStdString();
    }
}
