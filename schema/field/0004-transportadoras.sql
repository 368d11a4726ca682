-- The field edition's own carriers: the office's update file refills them, and the
-- field seller may register more, which stay in this database. These are the
-- columns beyond the code and trade name the clients name them by. No foreign keys
-- to the neighbourhoods, municipalities and states: the update file replaces the
-- carriers as the office has them, whatever this database's pick lists hold.
ALTER TABLE TBTRANSP
    ADD NOMETRANSP VARCHAR(50),
    ADD ENDTRANSP VARCHAR(50),
    ADD CODBAITRANSP INTEGER,
    ADD CODCIDTRANSP INTEGER,
    ADD UFTRANSP VARCHAR(2),
    ADD CEPTRANSP VARCHAR(20),
    ADD CNPJTRANSP VARCHAR(30),
    ADD IETRANSP VARCHAR(30),
    ADD FONE1TRANSP VARCHAR(20),
    ADD FONE2TRANSP VARCHAR(20),
    ADD FAXTRANSP VARCHAR(20),
    ADD EMAILTRANSP VARCHAR(100);

-- The carrier inquiry matches the beginning of these whatever the case.
CREATE INDEX IXU_TBTRANSP_NOMETRANSP ON TBTRANSP COMPUTED BY (UPPER(NOMETRANSP));
CREATE INDEX IXU_TBTRANSP_FANTRANSP ON TBTRANSP COMPUTED BY (UPPER(FANTRANSP));
