#pragma once

#include <QObject>
#include <QVariant>

class QComboBox;
class QWidget;

namespace velmora {

// The three pick lists of an address on the carrier and supplier registries:
// neighbourhood and municipality by name, state by its code (ordered by the state's
// name). Each list is read whole again every time its screen is activated, so that
// rows registered meanwhile on other screens can be picked; the pick shown is kept.
// When first shown, the screen moves to the top-left corner of the main window's
// client area.
class ListasEndereco : public QObject {
public:
    // The combos are children of the screen; this object lives as its child too.
    ListasEndereco(QWidget* tela, QComboBox* bairro, QComboBox* cidade, QComboBox* uf);

    // Reads the three lists again on the main window's transaction.
    void recarrega();

    // The code of the row picked, or a null value when none is.
    static QVariant codigo(const QComboBox* lista);
    // Picks the row with that code; none when the code is null or not in the list.
    static void seleciona(QComboBox* lista, const QVariant& codigo);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void aoMostrar();

    QWidget* tela_;
    QComboBox* bairro_;
    QComboBox* cidade_;
    QComboBox* uf_;
    bool mostrada_ = false;
};

} // namespace velmora
