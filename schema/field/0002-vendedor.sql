-- Sellers, as in the office's database. The login reads the goal-alert switch of
-- the user's seller; the seller registry brings the remaining columns later.

CREATE TABLE TBVENDEDOR (
    CODVEND INTEGER NOT NULL,
    NOMEVEND VARCHAR(50),
    -- 0: the goal alert is on for this seller.
    ATIVAALERTAMETA INTEGER,
    CONSTRAINT PK_TBVENDEDOR PRIMARY KEY (CODVEND)
);
