#pragma once

#include <QDialog>
#include <QString>
#include <optional>
#include <vector>

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;

namespace velmora {

class PrincipalBase;

// The login: identifies the user of the program and lets him change his own
// password (F8 in the password box). It works on the main window FPrincipal: a
// successful login fills its user fields, status panels and goal-alert state and
// runs the overdue alerts the user holds. Closing it without a login ends the
// program (during a user switch, after asking).
class TFLogin : public QDialog {
    Q_OBJECT
public:
    explicit TFLogin(QWidget* parent = nullptr);
    ~TFLogin() override;

    // The logged-in user's seller has the goal alert on.
    bool AtivaMetaVend = false;
    // A login through this dialog succeeded.
    bool logou() const { return logou_; }

    // How long the password change waits for the user's row when another unit of
    // work holds it, before it fails with the update message.
    static int EsperaBloqueioSegundos;

    // Shown after the error box when the user list cannot be read as the dialog
    // opens; the program then ends.
    static QString MensagemBancoDanificado();

    QComboBox* EdUsuario;
    QLineEdit* EdSenha;
    QPushButton* BtnLogar;
    QPushButton* BtnCancelar;
    QFrame* PModSenha;
    QLineEdit* EdNovaSenha;
    QLineEdit* EdRepeteSenha;
    QPushButton* BtnConfirmar;
    QPushButton* BtnCancelarSenha;

public slots:
    void BtnLogarClick();
    // Loads the user row named in the user box, with its messages; nothing when
    // the box is empty.
    void EdUsuarioExit();
    // F8 in the password box: opens the password change once the current
    // password verifies.
    void AlteraSenha();
    void BtnConfirmarClick();
    void BtnCancelarSenhaClick();

    // Every way of closing ends here (Cancelar, Esc, the window's close).
    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    struct Usuario {
        int codUsu = 0;
        QString nomeUsu;
        QString senhaUsu;
        int codVend = 0;
    };

    void CarregaUsuarios();
    // Throws on a database error.
    static std::optional<Usuario> buscaUsuario(const QString& nome);
    // Loads usuario_ by the user box's text as typed, with the messages of
    // leaving the box; false when no row was loaded.
    bool carregaUsuarioDigitado();
    bool trataTecla(QKeyEvent* e);
    void mostraPainelSenha();
    void escondePainelSenha();
    void limpaSenhas();
    void gravaSenha(const QString& nova);

    QWidget* fundo_;
    bool logou_ = false;
    std::optional<Usuario> usuario_;
    std::vector<Usuario> usuarios_;
    // Leaving the user box: one check at a time, and none queued twice.
    bool saindoUsuario_ = false;
    bool saidaPendente_ = false;
};

// "Trocar usuário": switches the goal alert off and asks for a new login, which
// ends only in a login or in the end of the program.
void TrocaUsuario(PrincipalBase* w);

} // namespace velmora
