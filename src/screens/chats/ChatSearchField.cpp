/*
 * A search box kept in step with the store's search text in both directions. Edits by the user and
 * the clear action are written to the store, and the store's change signal runs the sync method,
 * which refreshes the field and the clear button. The store therefore holds the one true value,
 * and the field is a view of it. The child editor is frameless and transparent because the parent
 * paints the well and the focus ring behind it, learning of focus changes through an event filter.
 */
#include "screens/chats/ChatSearchField.h"

#include "store/AppStore.h"
#include "theme/FocusRing.h"
#include "theme/Fonts.h"
#include "theme/IconButtonStyle.h"
#include "theme/Icons.h"
#include "theme/Palette.h"
#include "theme/Shapes.h"
#include "theme/StyledButton.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace {

constexpr int kIconSide = 14;

// The magnifier, painted in the muted colour of the current appearance.
class SearchGlyph : public QWidget {
public:
    explicit SearchGlyph(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(kIconSide, kIconSide);
        // The colour is read at each paint, so a palette change needs nothing more than a repaint.
        connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        Icons::paint(painter, QRectF(rect()), u"magnifyingglass", Palette::textMuted(), 13.0);
    }
};

// The colours are copied into the widget's own palette, so this has to run again after each
// palette change. The transparent base lets the well painted by the parent show through.
void applyEditColours(QLineEdit* edit)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, Palette::text());
    palette.setColor(QPalette::PlaceholderText, Palette::textMuted());
    palette.setColor(QPalette::Base, Qt::transparent);
    edit->setPalette(palette);
}

} // namespace

ChatSearchField::ChatSearchField(AppStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("chatSearchField"));
    setFixedHeight(kHeight);

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("chatSearch"));
    m_edit->setProperty("screenSearch", true);  // Ctrl+F finds it
    m_edit->setPlaceholderText(QStringLiteral("Поиск по чатам"));
    // A name or a few words: a paste of a megabyte is cut here instead of being searched for.
    m_edit->setMaxLength(kMaxLength);
    m_edit->setFrame(false);
    m_edit->setFont(Fonts::text(12));
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_edit->setText(m_store.search());
    applyEditColours(m_edit);

    m_clear = new StyledButton(IconButtonStyle(false, Palette::Role::textMuted), QString(),
                               QStringLiteral("xmark.circle.fill"), this);
    m_clear->setObjectName(QStringLiteral("chatSearchClear"));
    m_clear->setToolTip(QStringLiteral("Очистить поиск"));
    m_clear->setAccessibleName(m_clear->toolTip());
    m_edit->setAccessibleName(QStringLiteral("Поиск по чатам"));
    m_edit->installEventFilter(this);
    m_clear->setFixedSize(int(IconButtonStyle::kSide), int(IconButtonStyle::kSide));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(9, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new SearchGlyph(this));
    row->addWidget(m_edit, 1);
    row->addWidget(m_clear);

    // textEdited is emitted for the user's edits but not for setText, so text written by
    // syncFromStore isn't sent back to the store as a new search.
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) { m_store.setSearch(text); });
    // The field isn't touched here: it empties when the store's searchChanged brings syncFromStore
    // round.
    connect(m_clear, &QAbstractButton::clicked, this, [this] { m_store.setSearch(QString()); });
    connect(&m_store, &AppStore::searchChanged, this, &ChatSearchField::syncFromStore);
    connect(&Palette::instance(), &Palette::changed, this, [this] {
        applyEditColours(m_edit);
        update();
    });
    // Sets the clear button's first visibility, as the store may already hold a search when the
    // field is built.
    syncFromStore();
}

// Watches the editor from outside, so QLineEdit needs no subclass. Focus events are only observed
// and go on to the editor; the repaint they schedule runs later, when hasFocus() already gives the
// new answer. Returning true for Escape keeps that key press from the editor.
bool ChatSearchField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();  // the ring round the row
    // Escape empties the search and leaves the keyboard in the field; an empty field lets the key go.
    if (watched == m_edit && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !m_store.search().isEmpty()) {
        m_store.setSearch(QString());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ChatSearchField::syncFromStore()
{
    // Only a text that differs is written back, so typing never loses the cursor or the selection.
    if (m_edit->text() != m_store.search())
        m_edit->setText(m_store.search());
    // Depends on the store's text, not on the branch above, so it is also refreshed when typing
    // has already made the two texts equal.
    m_clear->setVisible(!m_store.search().isEmpty());
}

void ChatSearchField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    FocusRing::paintWell(painter, QRectF(rect()), kRadius, Palette::fillStrong(), Palette::stroke(), m_edit->hasFocus());
}
