#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QPushButton;

namespace velmora {

class PainelPesqCli;
class Transaction;

// What the client inquiry's actions read of one client.
struct ClienteConsultado {
    int codCli = 0;
    QString nome;
    QString email;
    QString homePage;
    QString logradouro;
    QString bairro;
    QString cidade;
    QString uf;

    // Reads the client; codCli stays 0 when there is none with that code.
    static ClienteConsultado le(Transaction& tr, int codCli);
};

// The text of a client's address on the web map: street, neighbourhood and the
// city with its state; the house number is not part of it. A client without a
// street leaves out the neighbourhood, one without a state the city.
QString TextoEnderecoMapa(const ClienteConsultado& cliente);

// The client inquiry ("Consulta de Clientes..."): lists clients like the client
// search and, for the client under the cursor, opens the client registry on it
// (F2), shows its registration sheet, mails the sheet or writes to the client,
// opens its web site and shows its address on a web map.
class TFConsultaCli : public QWidget {
    Q_OBJECT
public:
    explicit TFConsultaCli(QWidget* parent = nullptr);

    // The client registration sheet: preview and/or PDF for a client; the PDF's
    // path when one was asked for. Errors are thrown.
    using ImprimeFicha = std::function<QString(QWidget* tela, int codCli, bool visualizar, bool pdf)>;
    // The sheet printing the screen uses: the client sheet unless another is given
    // (an empty one puts the client sheet back); tests make it fail here.
    static void defineImprimeFicha(ImprimeFicha imprime);

    PainelPesqCli* painel() const { return painel_; }

    // "&Listar clientes".
    void cxButton1Click();
    // F2: the client registry, in alteration, on the current client.
    void AlteraCadastro();
    // "&Ficha do cliente": the sheet in a preview.
    void cxButton2Click();
    // "Enviar ficha": a new message with the sheet's PDF attached.
    void cxButton3Click();
    // "E-mail": a new message to the client.
    void cxButton4Click();
    // "Website": the client's home page in the desktop browser.
    void cxButton5Click();
    // "Endereço": the client's address on a web map.
    void cxButton6Click();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    // The client under the cursor, or none (codCli 0) with no list or no row.
    ClienteConsultado atual() const;

    PainelPesqCli* painel_;
    QPushButton* BtListar;
    QPushButton* BtFicha;
    QPushButton* BtEnviarFicha;
    QPushButton* BtEmail;
    QPushButton* BtWebsite;
    QPushButton* BtEndereco;
    QPushButton* BtSair;
};

} // namespace velmora
