#!/usr/bin/env bash
# The milling example: a block with a pocket and four bores, held in a vise;
# three program groups, two machine coordinate systems, milling tools of the
# kinds 1, 2, 7 and 8. See the README's walkthrough.
exec "$(dirname "$0")/../run_example_part.sh" milling bracket.json
