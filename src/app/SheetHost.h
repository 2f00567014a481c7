#pragma once

#include "app/SheetFactory.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class AppStore;
class QVariantAnimation;

// Presents the store's sheets inside the window: the window dims, the sheet sits in a raised
// frame near the top centre, and everything under it ignores the pointer. A sheet shows while its
// store property says so; Escape, or the sheet's own buttons, clear that property, which closes it.
class SheetHost : public QWidget {
    Q_OBJECT

public:
    SheetHost(AppStore& store, QWidget* parent);

    std::optional<SheetKind> currentKind() const { return m_kind; }
    QWidget* sheet() const { return m_sheet; }
    // The sheet's frame within the host.
    QRect frameRect() const;

    // Which sheet the store asks for; one at a time, the order detail first.
    static std::optional<SheetKind> wantedKind(const AppStore& store);
    // Clears the store property behind `kind`: the one way a sheet is closed.
    static void closeSheet(AppStore& store, SheetKind kind);

    static constexpr int kRadius = 14;
    static constexpr int kTopMargin = 56;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void sync();
    void open(SheetKind kind);
    void dismiss();
    void layoutSheet();
    void closeCurrent();

    AppStore& m_store;
    std::optional<SheetKind> m_kind;
    QString m_orderId;
    QPointer<QWidget> m_sheet;
    // Where the keyboard was when the first sheet opened; it goes back there when the sheets close.
    QPointer<QWidget> m_returnFocus;
    QVariantAnimation* m_animation;
    qreal m_progress = 0.0;
};
