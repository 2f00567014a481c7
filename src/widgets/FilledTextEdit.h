#pragma once

#include <QWidget>

class QPlainTextEdit;

// A multi-line editor on a rounded `fill` background with a 1-point outline. Its height is fixed,
// or grows with the text between a least and a most number of lines.
class FilledTextEdit : public QWidget {
    Q_OBJECT

public:
    FilledTextEdit(const QFont& font, qreal padding, qreal radius, QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return m_edit; }
    QString text() const;
    // Sets the text unless the user is typing in the editor.
    void showText(const QString& text);
    void setPlaceholderText(const QString& text);
    void setFixedEditorHeight(int height);
    void setLineRange(int least, int most);

Q_SIGNALS:
    // The user changed the text (not a showText()).
    void textEdited(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyColours();
    void fitLines();

    QPlainTextEdit* m_edit;
    qreal m_radius;
    int m_leastLines = 0;
    int m_mostLines = 0;
    bool m_showing = false;
};
