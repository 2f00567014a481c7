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
        if (files == nullptr || role != Qt::DisplayRole || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QLocale russian(QLocale::Russian, QLocale::Russia);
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
    dialog.setProxyModel(new RussianFileColumns(&dialog));
}

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& suggestedPath, const QString& filter)
{
    QFileDialog dialog(parent, caption, suggestedPath, filter);
    dialog.setObjectName(QStringLiteral("saveFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    applyTo(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace RussianFileDialog
