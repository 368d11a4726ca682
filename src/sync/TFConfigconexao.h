#pragma once

#include <QDateTime>
#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QButtonGroup;

namespace velmora::sync {

// The settings dialog of the synchronisation service: edits connect.ini in the program
// folder and tests the database connection. The only window of Brevonta, and the
// dialog the service opens.
class TFConfigconexao : public QDialog {
    Q_OBJECT
public:
    explicit TFConfigconexao(const QString& pastaPrograma, QWidget* parent = nullptr);

    // The dialog's state, under the names the service also uses.
    QString LocalApp;
    QString sHost, sUser, sPass, sDataBase;
    QString HostFTP, PortaFTP, UsuarioFTP, SenhaFTP, PathDirFTP, PassivoFTP;
    QDateTime HoraAtz;
    int TempoAtz = 1;
    QString AtzAqruivoINI = QStringLiteral("N");

    // Index 0 Local, 1 Remota.
    int tipoConexao() const;
    void setTipoConexao(int tipo);

    void CarregaArquivoINI();
    void RgTpConnectPropertiesChange();
    bool VerificaCampos();
    // True when the connection was made.
    bool TestaConnexao();
    void cxButton2Click(); // "&Aplicar"
    void cxButton3Click(); // "&Default"
    void EdDatabasePropertiesButtonClick();

    // The file dialog of the database path; tests put their own answer (empty: Cancel).
    std::function<QString(QWidget* pai)> escolheBanco;

    // The default passwords: settings of the build (environment first).
    static QString senhaPadraoBanco();
    static QString senhaPadraoFtp();
    static QString bancoPadrao(); // C:\VELMORA\DADOS\VELMORA.FDB
    static QStringList protocolos();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void atualizaStatus(const QString& tp, const QString& host);

    QRadioButton* rbLocal_ = nullptr;
    QRadioButton* rbRemota_ = nullptr;
    QButtonGroup* grupo_ = nullptr;
    QLineEdit* EdHost = nullptr;
    QLineEdit* EdPort = nullptr;
    QComboBox* EdProtocol = nullptr;
    QLineEdit* EdUser = nullptr;
    QLineEdit* EdSenha = nullptr;
    QLineEdit* EdDatabase = nullptr;
    QLineEdit* EdHostFtp = nullptr;
    QLineEdit* EdPorta = nullptr;
    QLineEdit* EdUsuario = nullptr;
    QLineEdit* EdSenhaFtp = nullptr;
    QLineEdit* EdPathDiretorio = nullptr;
    QCheckBox* CbPassivo = nullptr;
    QPushButton* cxButton1 = nullptr;
    QPushButton* cxButton2 = nullptr;
    QPushButton* cxButton3 = nullptr;
    QPushButton* cxButton4 = nullptr;
    QLabel* dxStatusBar1 = nullptr;
};

} // namespace velmora::sync
