// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_actions.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <exception>
#include <iostream>
#include <string>

#include "chart_figure.h"
#include "data_file.h"
#include "run_units.h"
#include "image_file.h"
#include "utf8_text.h"

namespace {

// One save dialog function for the whole program, empty until tests set one.
SaveDialog& dialogSeam() {
    static SaveDialog dialog;
    return dialog;
}

// Tests' function when set, else the real dialog.
std::optional<QString> choosePath(QWidget* parent, const SaveDialogSettings& settings) {
    const SaveDialog& seam = dialogSeam();
    return seam ? seam(parent, settings) : askSavePath(parent, settings);
}

// A name given without an extension gets the default one; a device or a
// pipe (/dev/null, /dev/stdout) is taken as given.
QString withSuffix(const QString& path, const QString& suffix) {
    // E.g. "chart" becomes "chart.png" and "chart.pdf" stays; an existing path that is neither a
    // file nor a folder keeps its name.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile() && !info.isDir()) return path;
    return info.suffix().isEmpty() ? path + QLatin1Char('.') + suffix : path;
}

// One line: the action, the quoted path and the reason in the local 8-bit encoding.
void reportFailure(const char* action, const QString& path, const QString& reason) {
    std::cerr << action << ": cannot write " << quotedText(path.toLocal8Bit().toStdString())
              << ": " << reason.toLocal8Bit().constData() << std::endl;
}

}  // namespace

std::optional<QString> askSavePath(QWidget* parent, const SaveDialogSettings& settings) {
    // The dialog keeps its folder history in the user's settings when it
    // closes; the program keeps no state between runs, so that goes to a
    // folder that is removed with it.
    QTemporaryDir scratch;
    // If the temporary folder cannot be made, the settings paths stay as they were; the folder
    // itself is removed when `scratch` leaves scope.
    if (scratch.isValid()) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, scratch.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, scratch.path());
    }
    QFileDialog dialog(parent, settings.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);  // confirms before replacing a file
    dialog.setFileMode(QFileDialog::AnyFile);
    // The filters are shown in the order given, with the first one selected.
    dialog.setNameFilters(settings.filters);
    if (!settings.filters.isEmpty())
        dialog.selectNameFilter(settings.filters.first());
    dialog.setDefaultSuffix(settings.defaultSuffix);
    // For a filter in `ownSuffix`, its extension becomes the default: "PDF files (*.pdf)" gives
    // "pdf)" after "(*.", and `chopped(1)` leaves "pdf". Every other filter brings back the
    // default suffix.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        QString suffix = settings.defaultSuffix;
        if (settings.ownSuffix.contains(filter))
            suffix = filter.section(QLatin1String("(*."), 1).chopped(1);
        dialog.setDefaultSuffix(suffix);
    });
    dialog.selectFile(settings.proposedName);
    // Cancel, or an accepted dialog with no file, gives nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

void setSaveDialog(SaveDialog dialog) { dialogSeam() = std::move(dialog); }

std::optional<QString> chooseSavePath(QWidget* parent, const SaveDialogSettings& settings) {
    return choosePath(parent, settings);
}

void save(QWidget* parent, const ChartFigure& fig, const QString& outfile) {
    // `fig` is held by reference, but `write` is called only within `saveChart`, before it
    // returns.
    saveChart(parent, outfile, [&fig](const QString& path, QString* error) { return fig.saveImage(path, error); });
}

void saveChart(QWidget* parent, const QString& outfile, const std::function<bool(const QString&, QString*)>& write) {
    const QString pdf = QStringLiteral("PDF files (*.pdf)"), svg = QStringLiteral("SVG files (*.svg)");
    // PNG is first and so selected; PDF and SVG bring their own extension while selected, and the
    // rest leave it to "png".
    const SaveDialogSettings settings{
        QStringLiteral("Save Fig"), outfile, QStringLiteral("png"),
        {QStringLiteral("PNG files (*.png)"), QStringLiteral("JPEG files (*.jpg)"),
         QStringLiteral("TIFF files (*.tif)"), QStringLiteral("All files (*.*)"), pdf, svg},
        {pdf, svg}};
    const std::optional<QString> chosen = choosePath(parent, settings);
    if (!chosen)
        return;
    // The real dialog has already added the selected extension; this covers names from the tests'
    // dialog, or ones the dialog left bare.
    const QString path = withSuffix(*chosen, settings.defaultSuffix);
    QString error;
    // A failed write is reported on stderr and nothing else happens.
    if (!write(path, &error))
        reportFailure("Save Fig", path, error);
}

namespace {

// Makes the bytes when the action is chosen, before the dialog; writes them
// to the path chosen.
void exportTable(QWidget* parent, const char* action, const std::function<std::string()>& make,
                 const QString& proposed) {
    // The data is made before the dialog opens, so a table that cannot be made opens no dialog at
    // all, only a line on stderr.
    std::string bytes;
    try {
        bytes = make();
    } catch (const std::exception& e) {
        std::cerr << action << ": cannot make the data of " << quotedText(proposed.toLocal8Bit().toStdString())
                  << ": " << e.what() << std::endl;
        return;
    }
    // A single CSV filter with no `ownSuffix`, so a bare name gets ".csv".
    const SaveDialogSettings settings{QString::fromLatin1(action), proposed, QStringLiteral("csv"),
                                      {QStringLiteral("CSV files (*.csv)")}};
    const std::optional<QString> chosen = choosePath(parent, settings);
    if (!chosen)
        return;
    const QString path = withSuffix(*chosen, settings.defaultSuffix);

    QString error;
    // The file is written whole from the bytes made above; a failure goes to stderr.
    if (!writeWholeFile(path, bytes, &error))
        reportFailure(action, path, error);
}

}  // namespace

void exportData(QWidget* parent, int typeSelect, const RunState& state, const QString& outfile,
                const UnitSystem& units) {
    // The lambda captures by reference; `exportTable` calls it before returning.
    exportTable(parent, "Export Data", [&] { return dataFileTextIn(typeSelect, state, units); }, outfile);
}

void exportAllCurves(QWidget* parent, int typeSelect, std::span<const FamilyCurve> curves, const QString& outfile,
                     const UnitSystem& units) {
    // Only the proposed name changes: "run" is offered as "run all curves".
    exportTable(parent, "Export All Curves", [&] { return familyCsvTextIn(typeSelect, curves, units); },
                outfile + QStringLiteral(" all curves"));
}
