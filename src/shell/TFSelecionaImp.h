#pragma once

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QKeyEvent;
class QPushButton;
class QRadioButton;
class QShowEvent;

namespace velmora {

// The workstation's order print model: 0 "Gráfica", 1 "Gráfica Mobile". The choice
// is written to the local configuration row and the main window reloads its
// configuration, so the next order printed follows it without a restart.
class TFSelecionaImp : public QDialog {
    Q_OBJECT
public:
    explicit TFSelecionaImp(QWidget* parent = nullptr);

    // The chosen item: 0 or 1 (0 until set).
    int ItemIndex() const;
    // A value outside 0..1 is brought to the nearest item, so a stray stored value
    // is never written back.
    void SetItemIndex(int indice);

    QGroupBox* RgTipoImpressao;
    QRadioButton* RbGrafica;
    QRadioButton* RbGraficaMobile;
    QPushButton* BtConfirmar;
    QPushButton* BtCancelar;

public slots:
    void BtConfirmarClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void focaEscolha();
    QButtonGroup* grupo_;
};

} // namespace velmora
