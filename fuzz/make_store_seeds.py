# Makes the seeds of fuzz/corpus/store: a database and its journal in one file (see store_fuzzer.cpp).
# Usage: python3 fuzz/make_store_seeds.py fuzz/corpus/store
import sqlite3, shutil, struct, os, sys, tempfile
out = sys.argv[1]
d = tempfile.mkdtemp()
def make(name, rows, checkpoint):
    p = os.path.join(d, name + '.db')
    c = sqlite3.connect(p, isolation_level=None)
    c.execute('PRAGMA page_size=1024')
    c.execute('PRAGMA journal_mode=WAL')
    c.execute('PRAGMA wal_autocheckpoint=0')
    c.execute('CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value)')
    if checkpoint:
        for k, v in rows[:2]: c.execute('INSERT OR REPLACE INTO kv VALUES(?,?)', (k, v))
        c.execute('PRAGMA wal_checkpoint(TRUNCATE)')
    c.execute('BEGIN')
    for k, v in rows: c.execute('INSERT OR REPLACE INTO kv VALUES(?,?)', (k, v))
    c.execute('COMMIT')
    db = open(p, 'rb').read()
    wal = open(p + '-wal', 'rb').read() if os.path.exists(p + '-wal') else b''
    c.close()
    with open(os.path.join(out, name), 'wb') as f:
        f.write(struct.pack('<H', len(db) & 0xffff)); f.write(db); f.write(wal)
    print(name, len(db), len(wal))
rows = [('gold', 120), ('love', 5), ('map', '(1001,3)(1002,1)'), ('backMusic', 0.5), ('tips', '2001|2002|')]
make('wal_only', rows, False)
make('db_and_wal', rows, True)
