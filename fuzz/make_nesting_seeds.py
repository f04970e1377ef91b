# Makes the deep-nesting seeds of the readers of nested data, one or two a corpus: files nested far
# deeper than the 64 levels any reader takes (the layout reader once went down them on the stack).
# Usage: python3 fuzz/make_nesting_seeds.py fuzz/corpus
import os, sys
out = sys.argv[1]
def put(corpus, name, text):
    os.makedirs(os.path.join(out, corpus), exist_ok=True)
    with open(os.path.join(out, corpus, name), 'w') as f:
        f.write(text)
layout = '{"format": "orbela-layout", "version": 1, "root": '
put('layout', 'deep-children.csb',
    layout + '{"type":"Node","children":[' * 20000 + '{"type":"Node"}' + ']}' * 20000 + '}')
put('layout', 'deep-arrays.csb', layout + '{"type": "Node", "position": ' + '[' * 60000 + ']' * 60000 + '}}')
put('anim', 'deep-arrays.json',
    '{"format": "orbela-anim", "version": 1, "animations": [{"name": "roll", "parts": '
    + '[' * 60000 + ']' * 60000 + '}]}')
def plist(key, depth):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict><key>' + key + '</key>'
            + '<array>' * depth + '</array>' * depth + '</dict></plist>\n')
put('particle', 'deep-arrays.plist', plist('maxParticles', 20000))
put('sheet', 'deep-arrays.plist', plist('frames', 20000))
put('path_xml', 'deep-arrays.xml', plist('mapdata', 20000))
