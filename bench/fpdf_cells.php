<?php
// The peer of the PDF report: FPDF drawing the report's cells from a ready list (as bench/pdfpeer.h writes
// it: WinAnsi bytes, one record a line, fields split by tabs, backslash escapes), with the report's fonts
// and layout, then writing the file. Prints the time from reading the list to the file written.
//
//   php fpdf_cells.php <cells> <out.pdf>
require_once '/usr/share/php/fpdf/fpdf.php';

$start = microtime(true);
$pdf = new FPDF('P', 'mm', 'A4');
$pdf->SetDisplayMode('fullwidth', 'continuous');
$pdf->AddPage();
$in = fopen($argv[1], 'rb');
while (($line = fgets($in)) !== false) {
    $fields = explode("\t", rtrim($line, "\n"));
    $fields = array_map('stripcslashes', $fields);
    switch ($fields[0]) {
    case 'H':
        $pdf->SetFont('Helvetica', 'B', 16);
        $pdf->Cell(142, 15, 'Timer Report', 0, 1, 'C');
        $pdf->Cell(142, 15, 'Reference : ' . $fields[1], 0, 1);
        $pdf->SetFont('Helvetica', '', 16);
        $pdf->Cell(30, 8, 'Date', 'B');
        $pdf->Cell(30, 8, 'hh:mm:ss', 'B');
        $pdf->Cell(142, 8, 'Description', 'B', 1);
        break;
    case 'R':
        $pdf->Cell(30, 8, $fields[1]);
        $pdf->Cell(30, 8, $fields[2]);
        $pdf->MultiCell(142, 8, $fields[3], 0, 'L');
        $pdf->Cell(142, 8, '');
        $pdf->Ln(2);
        break;
    case 'T':
        $pdf->Cell(30, 8, 'Total', 'T');
        $pdf->Cell(30, 8, $fields[1], 'T');
        $pdf->Cell(142, 8, $fields[2], 'T', 1);
        break;
    }
}
fclose($in);
$pdf->Output('F', $argv[2]);
printf("ms=%.1f peak_kib=%d\n", (microtime(true) - $start) * 1000, memory_get_peak_usage(true) / 1024);
