#pragma once

#include "app/SheetFactory.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class AppStore;
class QVariantAnimation;
class SheetScope;

// Presents the store's sheets inside the window: the window dims, the sheet sits in a raised
// frame near the top centre, and everything under it ignores the pointer and is closed off from
// the keyboard and from screen readers (SheetScope), Tab going round the sheet. A sheet shows while
// its store property says so; Escape, or the sheet's own buttons, clear that property, which closes
// it, and the control that opened it has the keyboard again.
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
    bool focusNextPrevChild(bool next) override;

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
    SheetScope* m_scope;
    QVariantAnimation* m_animation;
    qreal m_progress = 0.0;
};
