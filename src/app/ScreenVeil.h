#pragma once

#include <QWidget>

// A sheet of the window's background laid over a screen that is fading in. The screen at opacity
// o over the background looks the same as the background at 1 - o over the screen, and this way
// the screen draws straight into the window instead of through an offscreen picture each frame.
class ScreenVeil : public QWidget {
    Q_OBJECT

public:
    explicit ScreenVeil(QWidget* parent);

    // 1 hides the screen below entirely, 0 lets it show as it is (and the veil goes).
    void setCover(qreal cover);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_cover = 0;
};
