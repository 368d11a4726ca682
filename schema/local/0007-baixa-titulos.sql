-- Work rows of a settlement being prepared on this workstation: the titles listed
-- (CODREG is the listing order, by due date) and the payment forms chosen. VLTIT
-- holds what the title still owes, not its face value. ORIGEM tells the receivable
-- list ("R") from a payable one, so the two screens do not read each other's rows.
CREATE TABLE TBTITBAIXA (
    ORIGEM CHAR(1) DEFAULT 'R' NOT NULL,
    CODREG INTEGER NOT NULL,
    CODTIT VARCHAR(20) NOT NULL,
    DTEMITIT DATE,
    DTVENTIT DATE,
    VLTIT NUMERIC(15, 4),
    OBSTIT VARCHAR(50),
    CODPEDIDO VARCHAR(15),
    TPCALCJUR INTEGER,
    TPCALCMULTA INTEGER,
    FATJUROS DOUBLE PRECISION,
    FATMULTA DOUBLE PRECISION,
    NOSSONUMERO VARCHAR(20),
    SELECIONADO CHAR(1),
    CONSTRAINT PK_TBTITBAIXA PRIMARY KEY (ORIGEM, CODREG)
);

-- One row per payment form (TIPO 0 cash, 1 deferred).
CREATE TABLE TBFORMAVENDA (
    CODFORMA INTEGER NOT NULL,
    ESPECIE INTEGER,
    TIPO INTEGER,
    VLFORMA NUMERIC(15, 4),
    CONSTRAINT PK_TBFORMAVENDA PRIMARY KEY (CODFORMA)
);
