/*
 * Converts field text to digits or dates and back, and fits date fields with a pop-up calendar.
 * MascaraData masks the edit and hangs a Calendario on it. On Insert that filter reads the field
 * through DataDoCampo, and the chosen day is written back as text in the same dd/MM/yyyy form.
 */
#include "registries/AuxiliarCadastro.h"

#include "core/Auxiliar.h"
#include "ui/AuxiliarUi.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>

namespace velmora {

namespace {

// Insert in a date field opens its calendar.
class Calendario : public QObject {
public:
    // The field is the parent, so the filter is freed together with it and nobody has to keep a
    // pointer.
    explicit Calendario(QLineEdit* ed) : QObject(ed), ed_(ed) { ed->installEventFilter(this); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(evento)->key() != Qt::Key_Insert ||
            ed_->isReadOnly())
            return QObject::eventFilter(objeto, evento);
        auto* cal = new QCalendarWidget(ed_);
        cal->setObjectName(QStringLiteral("Calendario"));
        cal->setWindowFlags(Qt::Popup);
        cal->setAttribute(Qt::WA_DeleteOnClose);
        const QDateTime atual = DataDoCampo(ed_->text());
        cal->setSelectedDate(atual.isValid() ? atual.date() : QDate::currentDate());
        QObject::connect(cal, &QCalendarWidget::activated, ed_, [this, cal](const QDate& dia) {
            ed_->setText(dia.toString(QStringLiteral("dd/MM/yyyy")));
            cal->close();
        });
        // A single click counts as a choice too, not just Enter or a double click.
        QObject::connect(cal, &QCalendarWidget::clicked, cal, &QCalendarWidget::activated);
        cal->move(ed_->mapToGlobal(QPoint(0, ed_->height())));
        cal->show();
        return true;
    }

private:
    QLineEdit* ed_;
};

} // namespace

QString SoDigitos(const QString& texto) {
    QString d;
    for (QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) d += c;
    return d;
}

QDateTime DataDoCampo(const QString& texto) {
    const QDate d = LeData(texto);
    if (!d.isValid()) return {};
    // Midnight UTC exists on every day, which local midnight does not where clocks change at that
    // hour.
    return QDateTime(d, QTime(0, 0), Qt::UTC);
}

QString DataParaCampo(const QDateTime& data) {
    return data.isValid() ? data.date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

void MascaraData(QLineEdit* ed) {
    MascaraCampo(ed, TipoMascara::Data);
    new Calendario(ed);
}

} // namespace velmora
