#pragma once

#include "store/StoreTypes.h"

#include <QList>
#include <QWidget>

#include <optional>

class AccountButton;
class AppStore;
class DemoMark;
class LogoMark;
class RailItem;
class RailLiveStatus;
class StyledButton;

// The navigation rail: logo, one item per section, then the bell and the account avatar at the
// foot. It shows the store's section, unread total, accent and user name, and keeps only which
// item the pointer is over.
class Rail : public QWidget {
    Q_OBJECT

public:
    explicit Rail(AppStore& store, QWidget* parent = nullptr);

    std::optional<AppSection> hovered() const { return m_hovered; }
    RailItem* item(AppSection section) const;
    StyledButton* bellButton() const { return m_bell; }
    RailLiveStatus* liveStatus() const { return m_liveStatus; }
    AccountButton* accountButton() const { return m_account; }
    DemoMark* demoMark() const { return m_demo; }
    // Shown instead while the data of an earlier live session is on show without a connection.
    DemoMark* offlineMark() const { return m_offline; }

    QSize sizeHint() const override;

    static constexpr int kWidth = 78;
    static constexpr int kSpacing = 6;
    static constexpr int kSideMargin = 6;
    static constexpr int kLogoTop = 36;
    static constexpr int kLogoGap = 14;
    static constexpr int kBottomMargin = 16;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setHovered(std::optional<AppSection> section);
    void refreshSection();
    void refreshState();

    AppStore& m_store;
    std::optional<AppSection> m_hovered;
    QList<RailItem*> m_items;
    LogoMark* m_logo = nullptr;
    StyledButton* m_bell = nullptr;
    RailLiveStatus* m_liveStatus = nullptr;
    AccountButton* m_account = nullptr;
    DemoMark* m_demo = nullptr;
    DemoMark* m_offline = nullptr;
};
