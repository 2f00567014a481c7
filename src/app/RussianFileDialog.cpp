/*
 * Runs the open and save dialogs and puts a proxy model between the dialog and its file list. The
 * proxy rewrites the text of two columns and passes everything else through. Both public questions
 * go through ask(), which sets up the dialog, waits for the answer and returns the first chosen
 * path.
 */
#include "app/RussianFileDialog.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace {

// The file list as the dialog shows it, with the size and date columns in Russian.
class RussianFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // Sizes and dates can only be asked of a file system model, and only the displayed text is
        // replaced: icons, alignment and other roles come from the base class.
        if (files == nullptr || role != Qt::DisplayRole || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        // The file model understands only its own indexes, so the proxy's index is translated
        // before use.
        const QModelIndex source = mapToSource(index);
        const QLocale russian(QLocale::Russian, QLocale::Russia);
        // In QFileSystemModel column 1 is the size and column 3 the modification date; name and
        // type take the default branch.
        switch (index.column()) {
        case 1:
            // Folders have no size of their own.
            return files->isDir(source) ? QVariant(QString()) : QVariant(russian.formattedDataSize(files->size(source)));
        case 3: return russian.toString(files->lastModified(source), QLocale::ShortFormat);
        default: return QIdentityProxyModel::data(index, role);
        }
    }
};

}  // namespace

namespace RussianFileDialog {

void applyTo(QFileDialog& dialog)
{
    // The dialog is the proxy's parent, so the proxy is destroyed along with it.
    dialog.setProxyModel(new RussianFileColumns(&dialog));
}

namespace {

QString ask(QWidget* parent, const QString& caption, const QString& path, const QString& filter,
            QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, caption, path, filter);
    const bool save = mode == QFileDialog::AcceptSave;
    dialog.setObjectName(save ? QStringLiteral("saveFileDialog") : QStringLiteral("openFileDialog"));
    dialog.setAcceptMode(mode);
    // Saving must accept a name that does not exist yet, while opening is limited to one existing
    // file.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    applyTo(dialog);
    // The check for an empty selection protects constFirst(), which must not be called on an empty
    // list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& suggestedPath, const QString& filter)
{
    return ask(parent, caption, suggestedPath, filter, QFileDialog::AcceptSave);
}

QString getOpenFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    return ask(parent, caption, folder, filter, QFileDialog::AcceptOpen);
}

}  // namespace RussianFileDialog
