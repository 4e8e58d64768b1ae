#include "reports.hpp"

#include <utility>

#include "calc/comparison_text.hpp"
#include "calc/instrument_text.hpp"
#include "calc/formats.hpp"
#include "calc/loop_tempo.hpp"
#include "calc/semitones.hpp"
#include "calc/table_text.hpp"
#include "error_text.hpp"

namespace tempolift {
namespace {

// How "--loop" is called, as --help shows it beside the usage's calls.
constexpr std::string_view loop_call = "Boucle: tempolift --loop <durée> <temps> [BPM_cible]\n";

}  // namespace

Report run_cli_table(double base_bpm, std::int64_t span)
{
    // An overflowing table fails here, before the report writes anything.
    if (span >= 0) {
        check_table_fits(span);
    }
    return [base_bpm, span](const TextSink& sink) {
        // Memory touched for the first time costs more than formatting into
        // it, so the rows are computed as they are written and one piece is
        // filled and written again and again. A piece is whole lines and at
        // most a pipe's buffer: a larger write stops halfway until the
        // reader has drained the pipe.
        constexpr std::size_t piece_size = 64 * 1024;
        std::string piece(table_header_line);
        piece += '\n';
        // A negative span has no rows, and its negation may not exist.
        for (std::int64_t n = span < 0 ? 0 : -span; n <= span; ++n) {
            const std::size_t line_start = piece.size();
            append_shift_row(piece, shift_row(base_bpm, n));
            piece += '\n';
            if (piece.size() > piece_size) {
                if (!sink(std::string_view(piece).substr(0, line_start))) {
                    return;
                }
                piece.erase(0, line_start);
            }
        }
        sink(piece);
    };
}

std::string run_cli_delta(double bpm_base, double bpm_target)
{
    return terminal_comparison_text(bpm_base, bpm_target, delta_details(bpm_base, bpm_target));
}

std::string run_cli_instruments(double bpm_base, double bpm_target)
{
    return instrument_table_text(bpm_base, bpm_target) + '\n';
}

std::string run_cli_loop(double loop_tempo)
{
    return fmt_bpm(loop_tempo) + "\n";
}

std::string failure_line(std::string_view reason)
{
    return std::string(message_prefix) + std::string(reason) + "\n";
}

std::string loop_arguments_failure()
{
    return failure_line("--loop attend la durée d’une boucle et ses temps, puis un BPM cible au choix.") +
           std::string(loop_call);
}

std::string_view tempos_too_far_apart()
{
    return "la boucle et le BPM cible sont trop éloignés pour être comparés.";
}

Report whole_text(std::string text)
{
    return [text = std::move(text)](const TextSink& sink) { sink(text); };
}

std::string report_text(const Report& report)
{
    std::string text;
    report([&text](std::string_view piece) {
        text += piece;
        return true;
    });
    return text;
}

std::string usage_text()
{
    return "Qt indisponible.\n"
           "Table: tempolift <BPM> [portee]\n"
           "Delta: tempolift <BPM_base> <BPM_cible> --delta\n";
}

std::string help_text()
{
    // The usage lines without the one that explains why they are shown.
    const std::string usage = usage_text();
    const std::string calls = usage.substr(usage.find('\n') + 1);
    // It opens with the usage lines, as GNU programs' help does.
    return "Utilisation : tempolift [--table] <BPM> [portee]\n"
           "  ou :  tempolift <BPM_base> <BPM_cible> --delta\n"
           "  ou :  tempolift --loop <durée> <temps> [BPM_cible]\n"
           "  ou :  tempolift --instruments <BPM_base> <BPM_cible>\n"
           "tempolift : calculateur exact de tempo et de hauteur pour l’audio rééchantillonné.\n"
           "Un demi-ton multiplie la vitesse, et avec elle le tempo, par 2^(1/12).\n"
           "\n"
           + calls + std::string(loop_call) +
           "Instruments: tempolift --instruments <BPM_base> <BPM_cible>\n"
           "\n"
           "Avec un affichage, tempolift ouvre sa fenêtre ; sans affichage, il écrit à la\n"
           "place la table des décalages de −portée à +portée demi-tons (12 par défaut) en\n"
           "texte tabulé. La comparaison de deux tempos s’écrit toujours en texte. Les\n"
           "nombres se lisent avec une virgule ou un point décimal.\n"
           "\n"
           "Avec --table en premier argument, la table s’écrit en texte même avec un\n"
           "affichage : dans un terminal, un fichier ou un tube.\n"
           "\n"
           "Avec --loop, tempolift écrit le tempo exact d’une boucle d’après sa durée, en\n"
           "secondes (7.5 ou 7,5) ou en échantillons à une fréquence en Hz (330750@44100),\n"
           "et les temps qu’elle contient, en nombre (16) ou en mesures de 4 temps (4m) ou\n"
           "d’un autre nombre de temps (4m3 : 4 mesures de 3 temps) ; avec un BPM cible,\n"
           "il écrit la comparaison de ce tempo au BPM cible.\n"
           "\n"
           "--instruments, en premier argument, écrit toujours en texte tabulé le réglage\n"
           "le plus proche de la cible sur chaque instrument de sa liste (programmes,\n"
           "appareils, formats de trackers) : transpose et fine dans leurs plages, le\n"
           "tempo obtenu et son écart à la cible, en BPM et en cents.\n"
           "\n"
           "Exemples :\n"
           "$ tempolift 128 1\n"
           + report_text(run_cli_table(128.0, 1)) +
           "\n"
           "$ tempolift 128 170 --delta\n"
           + run_cli_delta(128.0, 170.0) +
           "\n"
           "$ tempolift --loop 330750@44100 4m\n"
           + run_cli_loop(loop_tempo(loop_fields_from_words("330750@44100", "4m"))) +
           "\n"
           "Options :\n"
           "  --table      écrit la table en texte, même avec un affichage (en premier)\n"
           "  -h, --help   affiche cette aide\n"
           "  --version    affiche la version\n"
           "  --loop       le tempo d’une boucle, en premier argument\n"
           "  --instruments <BPM_base> <BPM_cible>\n"
           "               affiche le réglage de chaque instrument\n";
}

std::string version_text()
{
    // As GNU programs write theirs: name and version, copyright, licence.
    return "tempolift " TEMPOLIFT_VERSION "\n" TEMPOLIFT_COPYRIGHT "\n"
           "Licence MIT <https://opensource.org/license/mit>.\n"
           "Ceci est un logiciel libre : vous pouvez le modifier et le redistribuer.\n"
           "Il est fourni tel quel, sans aucune garantie.\n";
}

}  // namespace tempolift
