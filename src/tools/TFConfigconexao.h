#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace velmora::tools {

// VelmoraConnect's dialog: writes Connect.cfg, with which the office program finds its
// main database, from a list of known hosts or in detail, and tests the connection.
class TFConfigconexao : public QDialog {
    Q_OBJECT
public:
    explicit TFConfigconexao(QWidget* parent = nullptr);

    // Index 0 Local, 1 Remota.
    int tipoConexao() const;
    void setTipoConexao(int tipo);
    bool vistaCurta() const;

    void RgTpConnectClick();
    void BitBtn5Click(); // "Atribuir"
    void BitBtn2Click(); // "Con&firmar"
    // True when the connection was made.
    bool BitBtn1Click(); // "&Testar conexão"
    void SpeedButton1Click();

    // The file dialog of the database path; tests put their own answer (empty: Cancel).
    std::function<QString(QWidget* pai)> escolheBanco;

    static QString hostList(); // <root>/HOSTLIST.CFG

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void mostraVista(bool curta);
    // True when the key was handled.
    bool trataTecla(QObject* o, QKeyEvent* e);

    QStringList hosts_;
    bool temHostList_ = false;
    QComboBox* CbHostList = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QWidget* PlConfig = nullptr;
    QWidget* PlEsconde = nullptr;
    QRadioButton* rbLocal_ = nullptr;
    QRadioButton* rbRemota_ = nullptr;
    QLabel* lbHost_ = nullptr;
    QLineEdit* EdHost = nullptr;
    QLineEdit* EdPath = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
};

} // namespace velmora::tools
