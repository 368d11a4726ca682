-- Progress of an upgrade under way: the script being applied and how many of its
-- statements are done, committed together with each statement, so that an upgrade
-- cut off half way goes on where it stopped. The defaults record this very script
-- (its number, one statement done) the moment the columns exist: keep the script
-- one statement, and the default equal to its number.
ALTER TABLE TBINFBANCO ADD SCRIPTATZ INTEGER DEFAULT 6 NOT NULL, ADD PASSOATZ INTEGER DEFAULT 1 NOT NULL;
