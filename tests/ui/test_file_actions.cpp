// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>

#include "chart_figure.h"
#include "data_file.h"
#include "file_actions.h"
#include "run_driver.h"
#include "reference_runs.h"

namespace {

// The image test checks this many blank rows and columns on each side.
constexpr int Margin = 40;  // white border of a saved image, px

// Gives an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The assertion returns only from this helper; the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A known run, a fresh folder, and a dialog that answers with `answer`.
class FileActions : public ::testing::Test {
protected:
    // Stops the test if the folder or the run fails; the run's diagnostics go to a local string,
    // and the hook logs every request in asked before returning answer.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        std::ostringstream diag;
        run = std::make_unique<DiagramRun>(RunDiagram(ethaneIsothermInputs(10), diag));
        ASSERT_EQ(run->state.ErrorFlag, 0);
        fig = std::make_unique<ChartFigure>(VP, run->state);
        setSaveDialog([this](QWidget*, const SaveDialogSettings& s) {
            asked.push_back(s);
            return answer;
        });
    }
    // The hook captures this, so it is cleared before the fixture is destroyed.
    void TearDown() override { setSaveDialog({}); }

    QString path(const QString& name) const { return dir.filePath(name); }
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }

    // Both helpers point the answer at a name inside the temporary folder and then propose
    // "ethane(V-P)", as the actions in the window do.
    void saveAs(const QString& name) {
        answer = path(name);
        save(nullptr, *fig, "ethane(V-P)");
    }
    void exportAs(const QString& name) {
        answer = path(name);
        exportData(nullptr, VP, run->state, "ethane(V-P)");
    }

    QTemporaryDir dir;
    std::unique_ptr<DiagramRun> run;
    std::unique_ptr<ChartFigure> fig;
    std::optional<QString> answer;
    std::vector<SaveDialogSettings> asked;
};

TEST_F(FileActions, DialogsAskWithTheirTitlesNamesAndFilters) {
    // An empty answer acts as a cancel for both dialogs.
    answer.reset();
    save(nullptr, *fig, "ethane(V-P)");
    exportData(nullptr, VP, run->state, "ethane(V-P)");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].title, "Save Fig");
    EXPECT_EQ(asked[0].proposedName, "ethane(V-P)");
    EXPECT_EQ(asked[0].defaultSuffix, "png");
    // Save Fig offers its filters in this order, with "All files" before PDF and SVG; Export Data
    // offers CSV only.
    EXPECT_EQ(asked[0].filters, QStringList({"PNG files (*.png)", "JPEG files (*.jpg)", "TIFF files (*.tif)",
                                             "All files (*.*)", "PDF files (*.pdf)", "SVG files (*.svg)"}));
    EXPECT_EQ(asked[1].title, "Export Data");
    EXPECT_EQ(asked[1].proposedName, "ethane(V-P)");
    EXPECT_EQ(asked[1].defaultSuffix, "csv");
    EXPECT_EQ(asked[1].filters, QStringList({"CSV files (*.csv)"}));
    // Cancel in both: nothing written.
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(FileActions, ImageIsTheContentBoxWithAFortyPixelWhiteBorder) {
    saveAs("fig.png");
    QImage img(path("fig.png"));
    ASSERT_FALSE(img.isNull());
    // Converting to RGB32 makes pixel() comparable with an opaque qRgb white, whatever format was
    // read.
    img = img.convertToFormat(QImage::Format_RGB32);
    const QRgb white = qRgb(255, 255, 255);
    const auto rowBlank = [&](int y) {
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != white)
                return false;
        return true;
    };
    const auto columnBlank = [&](int x) {
        for (int y = 0; y < img.height(); ++y)
            if (img.pixel(x, y) != white)
                return false;
        return true;
    };
    // Rows and columns 0 to 39 on every side must be pure white.
    for (int i = 0; i < Margin; ++i) {
        EXPECT_TRUE(rowBlank(i) && rowBlank(img.height() - 1 - i)) << "row " << i;
        EXPECT_TRUE(columnBlank(i) && columnBlank(img.width() - 1 - i)) << "column " << i;
    }
    // The content touches the border's inner edge on all four sides.
    EXPECT_FALSE(rowBlank(Margin));
    EXPECT_FALSE(rowBlank(img.height() - 1 - Margin));
    EXPECT_FALSE(columnBlank(Margin));
    EXPECT_FALSE(columnBlank(img.width() - 1 - Margin));
    // Drawn at four times the 600 x 500 figure, most of it kept.
    EXPECT_GT(img.width(), 2000);
    EXPECT_LE(img.width(), 2400 + 2 * Margin);
    EXPECT_GT(img.height(), 1700);
    EXPECT_LE(img.height(), 2000 + 2 * Margin);
}

TEST_F(FileActions, FormatFollowsTheExtensionAndRecords400Dpi) {
    struct Case {
        const char* chosen;
        const char* written;
        const char* format;
    };
    // chosen is the name the dialog returns, and written is the file found afterwards: a bare name
    // gets the png suffix, the case of the extension does not matter, and bmp is written though no
    // filter lists it.
    const Case cases[] = {
        {"a.png", "a.png", "png"},   {"b.jpg", "b.jpg", "jpeg"},   {"c.JPG", "c.JPG", "jpeg"},
        {"d.jpeg", "d.jpeg", "jpeg"}, {"e.tif", "e.tif", "tiff"},  {"f.TIFF", "f.TIFF", "tiff"},
        {"g", "g.png", "png"},        {"h.bmp", "h.bmp", "bmp"},    {"i.svg", "i.svg", "svg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        saveAs(c.chosen);
        QImageReader reader(path(c.written));
        // The format is judged from the bytes, not from the extension.
        reader.setDecideFormatFromContent(true);
        EXPECT_EQ(reader.format(), c.format);
        const QImage img = reader.read();
        ASSERT_FALSE(img.isNull()) << reader.errorString().toStdString();
        if (QByteArray(c.format) == "svg")
            continue;  // a vector file records no resolution
        EXPECT_FALSE(img.hasAlphaChannel());
        if (QByteArray(c.format) != "bmp") {
            // Dots per metre times 0.0254 gives dots per inch, so 400 dpi is about 15748 dots per
            // metre; the resolution of the BMP file is not checked.
            EXPECT_EQ(qRound(img.dotsPerMeterX() * 0.0254), 400);
            EXPECT_EQ(qRound(img.dotsPerMeterY() * 0.0254), 400);
        }
    }
    // A PDF under any filter; the vector files' content is checked with the chart.
    saveAs("j.pdf");
    EXPECT_TRUE(readAll(path("j.pdf")).startsWith("%PDF-"));
    // Nine cases plus the PDF give ten entries: one file each, so no suffixed copy was added
    // beside any of them.
    EXPECT_EQ(entries().size(), static_cast<int>(std::size(cases)) + 1);
}

TEST_F(FileActions, UnsupportedExtensionWritesNothingAndTheNextSaveWorks) {
    // The error must name the path on a single line, nothing may be written, and a later save in
    // the same fixture must still succeed.
    testing::internal::CaptureStderr();
    saveAs("fig.xyz");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_NE(err.find(path("fig.xyz").toStdString()), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;

    saveAs("fig.png");
    EXPECT_EQ(entries(), QStringList({"fig.png"}));
}

TEST_F(FileActions, SavingTwiceGivesTheSamePicture) {
    saveAs("one.png");
    saveAs("two.png");
    const QByteArray one = readAll(path("one.png"));
    EXPECT_FALSE(one.isEmpty());
    // Two saves of one figure give byte-identical files.
    EXPECT_EQ(one, readAll(path("two.png")));
}

TEST_F(FileActions, ExportWritesTheDataFileWhole) {
    exportAs("data");  // the default suffix comes with a bare name
    const QByteArray bytes = readAll(path("data.csv"));
    // A UTF-8 byte order mark comes first, then the header; there are twelve lines in all, each
    // ending in a newline, and the text equals dataFileText for the same run.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBFVolume(L),Pressure(atm)\n"));
    EXPECT_TRUE(bytes.endsWith('\n'));
    EXPECT_EQ(bytes.count('\n'), 12);
    EXPECT_EQ(bytes.toStdString(), dataFileText(VP, run->state));

    // A prior file of the same name is written over, and comparing all its bytes shows that
    // nothing of the longer earlier text remains.
    writeFile(path("old.csv"), "earlier content that is longer than nothing\n");
    exportAs("old.csv");
    EXPECT_EQ(readAll(path("old.csv")), bytes);  // replaced whole
}

// A device is written as named, never given a suffix that makes a new file
// beside it; its failure is one line naming it.
TEST_F(FileActions, DevicePathIsTakenAsGiven) {
    // /dev/full can be opened but its writes fail with no space left, and the error line quotes
    // the path as given; a .csv file made beside it is removed before the check, so no file is
    // left in /dev.
    answer = QStringLiteral("/dev/full");
    testing::internal::CaptureStderr();
    exportData(nullptr, VP, run->state, "ethane(V-P)");
    const std::string err = testing::internal::GetCapturedStderr();
    const bool madeFile = QFileInfo::exists(QStringLiteral("/dev/full.csv"));
    if (madeFile) QFile::remove(QStringLiteral("/dev/full.csv"));
    EXPECT_FALSE(madeFile);
    EXPECT_EQ(err, "Export Data: cannot write \"/dev/full\": No space left on device\n");

    // /dev/null takes the write without an error and, like /dev/full, gets no suffix.
    answer = QStringLiteral("/dev/null");
    testing::internal::CaptureStderr();
    exportData(nullptr, VP, run->state, "ethane(V-P)");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    const bool madeNull = QFileInfo::exists(QStringLiteral("/dev/null.csv"));
    if (madeNull) QFile::remove(QStringLiteral("/dev/null.csv"));
    EXPECT_FALSE(madeNull);
}

// Writes beyond a size limit fail with "File too large", for root as well.
class FileSizeLimit {
public:
    // Saves the current file size limit and ignores SIGXFSZ, so a write past the limit fails with
    // an error instead of ending the process; only the soft limit is lowered.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = saved_;
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    // Restores the saved limit first, then the earlier signal handler.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST_F(FileActions, FailedWriteLeavesAnEarlierFileAsItWas) {
    const QByteArray earlier = "an earlier file of this name\n";
    struct Case {
        const char* name;
        bool image;
    };
    for (const Case& c : {Case{"fig.png", true}, Case{"fig.pdf", true}, Case{"fig.svg", true}, Case{"data.csv", false}}) {
        SCOPED_TRACE(c.name);
        // An earlier file of the same name is written before each save, outside the limit.
        writeFile(path(c.name), earlier);
        testing::internal::CaptureStderr();
        {
            // The limit is lifted at the end of this block, before the captured output is read
            // back.
            FileSizeLimit limit(128);  // bytes: above the error line, below either file
            c.image ? saveAs(c.name) : exportAs(c.name);
        }
        const std::string err = testing::internal::GetCapturedStderr();
        // A failed save leaves the earlier file byte for byte as it was, and it prints one error
        // line naming the path.
        EXPECT_EQ(readAll(path(c.name)), earlier);
        EXPECT_NE(err.find(path(c.name).toStdString()), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    // No temporary file is left beside them.
    EXPECT_EQ(entries(), QStringList({"data.csv", "fig.pdf", "fig.png", "fig.svg"}));
}

TEST_F(FileActions, VanishedFolderWritesNothing) {
    const QString gone = path("gone");
    for (const char* name : {"gone/fig.png", "gone/data.csv"}) {
        SCOPED_TRACE(name);
        // The folder is made and removed on each pass, so the chosen path names a folder that is
        // gone when the save runs.
        ASSERT_TRUE(QDir().mkdir(gone));
        answer = path(name);
        ASSERT_TRUE(QDir().rmdir(gone));
        testing::internal::CaptureStderr();
        if (QString(name).endsWith("png"))
            save(nullptr, *fig, "ethane(V-P)");
        else
            exportData(nullptr, VP, run->state, "ethane(V-P)");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(path(name).toStdString()), std::string::npos) << err;
        // Nothing is created in the temporary folder, including the vanished folder itself.
        EXPECT_TRUE(entries().isEmpty());
    }
}

// The real dialog, shown and cancelled, with HOME set to an empty folder.
// Run in a process of its own, so the settings paths are made from that HOME.
TEST(SaveDialog, WritesNothingUnderHome) {
    // In the child process, marked by BAROVANE_DIALOG_CHILD, a timer rejects whichever modal
    // dialog is active after 300 ms, so the dialog that is shown returns as cancelled.
    if (qEnvironmentVariableIsSet("BAROVANE_DIALOG_CHILD")) {
        QTimer::singleShot(300, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                static_cast<QDialog*>(modal)->reject();
        });
        const auto chosen = askSavePath(nullptr, {"Save Fig", "ethane(V-P)", "png", {"PNG files (*.png)"}});
        // A rejected dialog yields no path.
        EXPECT_FALSE(chosen.has_value());
        return;
    }
    QTemporaryDir home;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The parent points HOME at an empty temporary folder and drops the XDG variables, so config,
    // cache and data paths follow HOME.
    env.insert("HOME", home.path());
    env.remove("XDG_CONFIG_HOME");
    env.remove("XDG_CACHE_HOME");
    env.remove("XDG_DATA_HOME");
    env.insert("BAROVANE_DIALOG_CHILD", "1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    // Reruns this same binary filtered to this one test, on the offscreen platform.
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SaveDialog.WritesNothingUnderHome"});
    // Waits up to 60 s; the child must exit with 0 and report its single test as passed.
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
    EXPECT_TRUE(child.readAllStandardOutput().contains("[  PASSED  ] 1 test"));
    QStringList left;
    // Every file and folder left under HOME, hidden ones included, is collected, and the list must
    // be empty.
    QDirIterator it(home.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        left << it.next();
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
}

}  // namespace
