#!/usr/bin/env bash
# "/c" through the real Pellow.scr: the settings dialog opens as the only
# window with its French captions, and the program ends when it closes.
source "$(dirname "$0")/lib.bash"

# child_of DIALOG TEXT: hwnd of the child control showing exactly TEXT.
child_of() { tool children "$1" | awk -v want="\"$2\"" 'index($0, want) { print $1; exit }'; }

for args in "/c" "/C:1234"; do
  reset_registry
  pid=$(start_saver "$args")
  dlg=$(tool find "$pid" '*' 'Propriétés' 10000 || echo none)
  check "\"$args\" opens \"Propriétés\"" "$([ "$dlg" != none ] && echo yes)" yes
  [ "$dlg" != none ] || continue
  check "\"$args\" shows one window" "$(tool windows "$pid" | wc -l)" 1

  style=$(tool info "$dlg" | awk '{ print $(NF-6) }')
  check "\"$args\" fixed frame: no sizing border, no minimise or maximise box" \
    "$(( style & 0x00070000 ))" 0

  children=$(tool children "$dlg")
  for caption in "Images" "Nombre" "Trainées" "Fond d'écran Transparent" "Protégé par mot de passe" \
    "Changer le mot de passe" "Changer de logo" "OK" "Annuler" "Vitesse de l'animation" \
    "Taille des images en %" "Vitesse des images" "Aléatoire" "Lent" "Rapide" "Petit" "Grand" \
    "Choisissez le logo que vous désirez afficher."; do
    check_contains "\"$args\" caption \"$caption\"" "$children" "\"$caption\""
  done

  tool click "$(child_of "$dlg" Annuler)" >/dev/null
  check "\"$args\" ends with Annuler" "$(wait_exit "$pid")" 0
  check "\"$args\" Annuler writes nothing" "$(reg_get "$SETTINGS_KEY" SpriteCount)" "<missing>"
done

# OK stores the settings; the close box stores nothing.
reset_registry
pid=$(start_saver "/c")
dlg=$(tool find "$pid" '*' 'Propriétés' 10000)
tool click "$(child_of "$dlg" Trainées)" >/dev/null
tool click "$(child_of "$dlg" OK)" >/dev/null
check "OK ends the program" "$(wait_exit "$pid")" 0
check "OK stores the tracers" "$(reg_get "$SETTINGS_KEY" TracersOn)" TRUE
check "OK stores the count" "$(reg_get "$SETTINGS_KEY" SpriteCount)" 8

pid=$(start_saver "/c")
dlg=$(tool find "$pid" '*' 'Propriétés' 10000)
tool click "$(child_of "$dlg" Trainées)" >/dev/null
tool close "$dlg" >/dev/null
check "the close box ends the program" "$(wait_exit "$pid")" 0
check "the close box stores nothing" "$(reg_get "$SETTINGS_KEY" TracersOn)" TRUE

finish
